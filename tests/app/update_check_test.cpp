/*
 * Tests the dotted version comparison and the whole update check, using a simulated HTTP server
 * rooted in a scratch folder and a simulated file system whose drive C is another scratch folder.
 * The fixture's hooks append a tag to `calls` for each window, question, message, launch and
 * termination. Each assertion can therefore check the exact order of user-visible steps for
 * interactive and silent checks. A test publishes a version file under web/update and then calls
 * Check, which clears the record and runs RunUpdateCheck with a default configuration.
 * FetchUpdateOffer is tested on its own: it fetches and compares without storing anything.
 */
#include "app/update_check.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/sim/scratch_dir.h"
#include "platform/sim/sim_file_system.h"
#include "platform/sim/sim_http.h"

namespace corvane::app {
namespace {

TEST(VersionCompareTest, DottedNumbers) {
  struct Case {
    const char* offered;
    const char* installed;
    bool newer;
  };
  // Parts compare as numbers, so "5.10" beats "5.9", and missing parts count as equal ("5.0.0" is
  // not newer than "5.0"). Malformed offers such as "5..1", "5.1a" or an eleven-digit part are
  // never newer. Surrounding spaces are accepted. An empty installed version makes any offer
  // newer, even an empty one.
  const Case cases[] = {
      {"5.1", "5.0", true},
      {"10.0", "5.0", true},
      {"5.10", "5.9", true},
      {"5.9", "5.10", false},
      {"5.0", "5.0", false},
      {"5.0.0", "5.0", false},
      {"5.0.1", "5.0", true},
      {"4.9", "5.0", false},
      {"05.1", "5.1", false},
      {"5.1", "", true},
      {"", "", true},
      {"", "5.0", false},
      {"garbage", "5.0", false},
      {"5..1", "5.0", false},
      {"5.1a", "5.0", false},
      {" 5.1 ", "5.0", true},
      {"99999999999", "5.0", false},
  };
  // The message names both strings, so a failing row can be found among the cases.
  for (const Case& c : cases)
    EXPECT_EQ(IsNewerVersion(c.offered, c.installed), c.newer)
        << "offered \"" << c.offered << "\" installed \"" << c.installed << "\"";
}

// The check against a server folder, with a program folder on drive C.
class UpdateCheckTest : public testing::Test {
 protected:
  UpdateCheckTest() {
    // The HTTP server is rooted at web, so web/update holds what the update URL serves; the C
    // folder becomes the program folder once mounted.
    std::filesystem::create_directories(scratch.path() / "web" / "update");
    std::filesystem::create_directories(scratch.path() / "C" / "Corvane");
    // After mounting, kFolder "C:\\Corvane" resolves to the scratch folder created just above.
    files.MountDrive('C', scratch.path() / "C");
    // Every hook appends its tag with a trailing semicolon, so the expected strings spell out the
    // full call order.
    hooks.show_live_update = [this] { calls += "show;"; };
    hooks.close_live_update = [this] { calls += "close;"; };
    // The question text is kept for comparison with the offer message, and the answer comes from
    // answer_yes so a test can decline.
    hooks.ask_yes_no = [this](const std::string& text) {
      calls += "ask;";
      asked = text;
      return answer_yes;
    };
    hooks.inform = [this](const std::string& text) {
      calls += "inform;";
      informed = text;
    };
    // Returning updater_starts lets a test make the launch fail without a real program.
    hooks.open_program = [this](const std::string& path) {
      calls += "open " + path + ";";
      return updater_starts;
    };
    hooks.terminate = [this] { calls += "terminate;"; };
  }
  void Publish(std::string_view text) {
    // Binary mode keeps the published line endings exactly as given, so "\r\n" and "\n" files both
    // reach the parser unchanged.
    std::ofstream(scratch.path() / "web" / "update" / "Update.ini", std::ios::binary) << text;
  }
  UpdateCheckEnd Check(bool interactive, std::string_view installed = "5.0") {
    // Clearing first means each expected string covers only this one run.
    calls.clear();
    return RunUpdateCheck(interactive, http, files, kFolder, AppConfig{}, installed, hooks);
  }

  static constexpr const char* kFolder = "C:\\Corvane";
  platform::sim::ScratchDir scratch{"update-check"};
  platform::sim::SimFileSystem files;
  platform::sim::SimHttp http{scratch.path() / "web"};
  UpdateCheckHooks hooks;
  std::string calls, asked, informed;
  // By default every offer is accepted and the updater launches, so tests change only the flag
  // they need.
  bool answer_yes = true;
  bool updater_starts = true;
};

TEST_F(UpdateCheckTest, NewerVersionAsksStartsTheUpdaterAndEnds) {
  Publish("[Version]\r\nVer=5.1\r\n[HTTP]\r\nA=https://www.corvane.com/update/Corvane.exe\r\n");
  EXPECT_EQ(Check(true), UpdateCheckEnd::UpdaterStarted);
  // The window is shown and closed before the question, and terminate follows only a successful
  // launch of the updater in the program folder.
  EXPECT_EQ(calls, "show;close;ask;open C:\\Corvane\\CorvaneUpdate.exe;terminate;");
  EXPECT_EQ(asked, kUpdateOfferMessage);
  // The first request is the version file under the default vendor address from AppConfig{}.
  EXPECT_EQ(http.requests().front(), "https://www.corvane.com/update/Update.ini");
  // Stored beside the program, where the updater reads it.
  auto stored = files.ReadFile("C:\\Corvane\\Update.ini");
  // The downloaded text is written into the program folder, where the updater reads it.
  ASSERT_TRUE(stored);
  EXPECT_NE(std::string(stored->begin(), stored->end()).find("Ver=5.1"), std::string::npos);

  // The silent check offers it too, without the Live Update window.
  EXPECT_EQ(Check(false), UpdateCheckEnd::UpdaterStarted);
  EXPECT_EQ(calls, "ask;open C:\\Corvane\\CorvaneUpdate.exe;terminate;");

  answer_yes = false;
  // Declining stops after the question: nothing is launched and the program is not terminated.
  EXPECT_EQ(Check(true), UpdateCheckEnd::Declined);
  EXPECT_EQ(calls, "show;close;ask;");

  // An updater that cannot be started is said, and the program goes on.
  answer_yes = true;
  updater_starts = false;
  EXPECT_EQ(Check(true), UpdateCheckEnd::UpdaterFailed);
  // A failed launch ends in a message instead of termination.
  EXPECT_EQ(calls, "show;close;ask;open C:\\Corvane\\CorvaneUpdate.exe;inform;");
  EXPECT_EQ(informed, kUpdaterNotStartedMessage);
}

TEST_F(UpdateCheckTest, SameVersionIsUpToDateAndOnlyTheInteractiveCheckSaysSo) {
  Publish("[Version]\nVer=5.0\n");
  EXPECT_EQ(Check(true), UpdateCheckEnd::UpToDate);
  EXPECT_EQ(calls, "show;close;inform;");
  EXPECT_EQ(informed, kUpToDateMessage);
  EXPECT_EQ(Check(false), UpdateCheckEnd::UpToDate);
  // A silent check that finds nothing new calls no hook at all.
  EXPECT_EQ(calls, "");
  // 10.0 is newer than 5.0 (a text comparison would say no).
  Publish("[Version]\nVer=10.0\n");
  EXPECT_EQ(Check(false), UpdateCheckEnd::UpdaterStarted);
}

TEST_F(UpdateCheckTest, EmptyInstalledVersionTakesAnyDownload) {
  // A file without a [Version] section yields an empty offered version. Against an empty installed
  // version, "" versus "" counts as newer per the table above, so the updater starts.
  Publish("no sections at all");
  EXPECT_EQ(Check(false, ""), UpdateCheckEnd::UpdaterStarted);
}

TEST_F(UpdateCheckTest, UnreachableServerIsSilentAtStartUpAndSaidInteractively) {
  // A stored file is planted first so that later steps can show that failed downloads leave it
  // untouched.
  files.WriteText("C:\\Corvane\\Update.ini", "[Version]\nVer=4.0\n");
  http.SetDown();
  EXPECT_EQ(Check(false), UpdateCheckEnd::NotReached);
  EXPECT_EQ(calls, "");
  EXPECT_EQ(Check(true), UpdateCheckEnd::NotReached);
  EXPECT_EQ(calls, "show;close;inform;");  // the Live Update window goes first
  EXPECT_EQ(informed, kServerUnreachableMessage);

  // A transfer cut short leaves the stored file as it was.
  http.SetDown(false);
  Publish("[Version]\nVer=5.1\n[HTTP]\nA=https://www.corvane.com/update/Corvane.exe\n");
  // The cut transfer counts as not reached, and the stored file must not be replaced by the
  // partial text.
  http.CutAfter(10);
  EXPECT_EQ(Check(false), UpdateCheckEnd::NotReached);
  auto stored = files.ReadFile("C:\\Corvane\\Update.ini");
  EXPECT_EQ(std::string(stored->begin(), stored->end()), "[Version]\nVer=4.0\n");

  // A version file that cannot be stored for the updater is said as such.
  http.CutAfter(std::nullopt);
  // Denying the program folder makes storing fail, which ends as NotReached even though the server
  // answered.
  files.DenyAccess("C:\\Corvane");
  EXPECT_EQ(Check(true), UpdateCheckEnd::NotReached);
  EXPECT_EQ(informed, kNotStoredMessage);
  EXPECT_EQ(Check(false), UpdateCheckEnd::NotReached);
  // The silent check reports the storing failure through no hook.
  EXPECT_EQ(calls, "");
  files.DenyAccess("C:\\Corvane", false);

  // A missing file on the server is no offer either.
  http.CutAfter(std::nullopt);
  // Removing the published file makes the server answer without a version file.
  std::filesystem::remove(scratch.path() / "web" / "update" / "Update.ini");
  EXPECT_EQ(Check(true), UpdateCheckEnd::NotReached);
}

TEST_F(UpdateCheckTest, FetchOfferWithoutStoringForTheCommandLine) {
  Publish("[Version]\nVer=5.1\n");
  // FetchUpdateOffer takes no file system, so it cannot store anything; the check below confirms
  // that no file appears.
  const UpdateOffer offer = FetchUpdateOffer(http, AppConfig{}, "5.0");
  EXPECT_TRUE(offer.reached);
  EXPECT_EQ(offer.offered_version, "5.1");
  EXPECT_TRUE(offer.newer);
  EXPECT_FALSE(files.Exists("C:\\Corvane\\Update.ini"));
  // A "version file" of megabytes is not one.
  Publish("[Version]\nVer=5.1\n" + std::string(2 << 20, ';'));
  EXPECT_FALSE(FetchUpdateOffer(http, AppConfig{}, "5.0").reached);
  // A plain-http vendor address is refused before anything is asked.
  AppConfig plain;
  plain.vendor_base_url = "http://www.corvane.com";
  // An unchanged request count shows the plain-http address is rejected before any request is
  // made.
  const size_t asked_before = http.requests().size();
  EXPECT_FALSE(FetchUpdateOffer(http, plain, "5.0").reached);
  EXPECT_EQ(http.requests().size(), asked_before);
}

}  // namespace
}  // namespace corvane::app
