/*
 * Runs the update command on a simulated machine whose web access is SimHttp over a scratch
 * folder, so Publish decides what the server offers. The check compares the installed version with
 * Ver= in Update.ini and reports both, as JSON or text. requests() shows that only the version
 * file was fetched. An unreachable server or a malformed update command exits with 2.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "headless/cli_runner.h"
#include "headless/sim_handle.h"
#include "platform/sim/scratch_dir.h"
#include "platform/sim/sim_http.h"
#include "platform/sim/sim_machine.h"

namespace corvane::headless {
namespace {

// A machine whose vendor server is a folder (as a machine folder's "web").
class UpdateCliTest : public testing::Test {
 protected:
  // The update folder must exist before Publish writes Update.ini, because std::ofstream does not
  // create folders.
  UpdateCliTest() { std::filesystem::create_directories(scratch.path() / "update"); }
  std::pair<int, std::string> Run(std::vector<std::string> args) {
    std::ostringstream out, err;
    CliIo io{out, err, false};
    auto opener = [this](const std::optional<std::string>&,
                         std::string&) -> std::unique_ptr<MachineHandle> {
      auto handle = std::make_unique<test::SimHandle>(sim.machine());
      handle->web = &http;
      return handle;
    };
    const int code = RunCli(args, opener, io);
    return {code, out.str() + err.str()};
  }
  void Publish(std::string_view text) {
    std::ofstream(scratch.path() / "update" / "Update.ini") << text;
  }
  platform::sim::ScratchDir scratch{"update-cli"};
  // Declaration order matters: http is built from scratch's path, so scratch is declared first.
  platform::sim::SimHttp http{scratch.path()};
  platform::sim::SimMachine sim;
};

TEST_F(UpdateCliTest, CheckPrintsBothVersionsAndNeverInstalls) {
  Publish("[Version]\nVer=10.0\n[HTTP]\nA=https://www.corvane.com/update/Corvane.exe\n");
  auto [code, out] = Run({"update", "check", "--json"});
  EXPECT_EQ(code, 0);
  // 10.0 is offered against the installed 5.0, so update_available is true.
  EXPECT_EQ(out, "{\"installed\":\"5.0\",\"offered\":\"10.0\",\"update_available\":true}\n");
  // Only the version file was asked for.
  EXPECT_EQ(http.requests(), std::vector<std::string>{"https://www.corvane.com/update/Update.ini"});

  // When the offered version equals the installed one, the text output says it is up to date.
  Publish("[Version]\nVer=5.0\n");
  std::tie(code, out) = Run({"update", "check"});
  EXPECT_EQ(code, 0);
  EXPECT_NE(out.find("Offered version: 5.0"), std::string::npos) << out;
  EXPECT_NE(out.find("up to date"), std::string::npos) << out;
}

TEST_F(UpdateCliTest, UnreachableServerAndBadArguments) {
  http.SetDown();
  auto [code, out] = Run({"update", "check"});
  EXPECT_EQ(code, 2);
  EXPECT_NE(out.find("could not be reached"), std::string::npos) << out;
  // A missing sub-command, an unknown one such as install, and an extra operand after check each
  // end with 2.
  EXPECT_EQ(Run({"update"}).first, 2);
  EXPECT_EQ(Run({"update", "install"}).first, 2);
  EXPECT_EQ(Run({"update", "check", "now"}).first, 2);
}

}  // namespace
}  // namespace corvane::headless
