// corvane-cli memory status and memory optimize on a simulated machine with
// scripted figures.
#include <gtest/gtest.h>

#include <sstream>

#include "headless/cli_runner.h"
#include "headless/sim_handle.h"
#include "platform/sim/sim_machine.h"

namespace corvane::headless {
namespace {

using platform::sim::SimProcessRights;
// Bytes in one megabyte; the scripted figures are given in bytes, and the command reports whole
// megabytes.
constexpr uint64_t kMB = 1048576;
// One second in the 100 ns units that CpuTimes counts in.
constexpr int64_t kSecond = 10'000'000;

class CliMemory : public ::testing::Test {
 protected:
  // Runs one command line against the fixture's simulated machine and returns the exit code
  // together with everything written, with standard output first and errors after it.
  std::pair<int, std::string> Run(std::vector<std::string> args) {
    std::ostringstream out, err;
    CliIo io{out, err, false};
    // The opener ignores its two arguments. Each call wraps the same sim in a new handle, so
    // whatever a test scripts on sim before Run is what the command sees.
    auto opener = [this](const std::optional<std::string>&,
                         std::string&) -> std::unique_ptr<MachineHandle> {
      return std::make_unique<test::SimHandle>(sim.machine());
    };
    const int code = RunCli(args, opener, io);
    return {code, out.str() + err.str()};
  }

  platform::sim::SimMachine sim;
};

TEST_F(CliMemory, StatusComparesTwoReadingsASecondApart) {
  // The fields are physical total and available, then page-file total and available. The used
  // figures are the differences: 4096 - 1024 = 3072 MB and 8192 - 6000 = 2192 MB.
  sim.load().ScriptMemory(platform::MemoryStatus{4096 * kMB, 1024 * kMB, 8192 * kMB, 6000 * kMB});
  // Two processors, then one second later half a second more idle time. That is a quarter of the
  // capacity idle, the load the CpuSampler tests expect to show as 76.
  sim.load().ScriptCpu(platform::CpuTimes{2, kSecond, 5000});
  sim.load().ScriptCpu(platform::CpuTimes{2, 2 * kSecond, 5000 + kSecond / 2});
  const uint64_t before = sim.clock().TickCountMs();
  EXPECT_EQ(Run({"memory", "status", "--json"}),
            std::make_pair(0, std::string("{\"cpu_percent\":76,"
                                          "\"physical_memory\":{\"total_mb\":4096,\"free_mb\":"
                                          "1024,\"used_mb\":3072},"
                                          "\"virtual_memory\":{\"total_mb\":8192,\"free_mb\":"
                                          "6000,\"used_mb\":2192}}\n")));
  // The status command waits between its two CPU readings, and on the simulated clock that wait
  // comes to exactly 1000 ms.
  EXPECT_EQ(sim.clock().TickCountMs() - before, 1000u);

  const auto [code, text] = Run({"memory", "status"});
  EXPECT_EQ(code, 0);
  EXPECT_NE(text.find("Physical Memory: total 4096 MB, free 1024 MB, used 3072 MB"),
            std::string::npos)
      << text;
}

TEST_F(CliMemory, StatusFailsWhenTheMemoryStatusCannotBeRead) {
  // A failed memory query is a usage-level failure, exit code 2, not a partial result.
  sim.load().ScriptMemory(std::nullopt);
  const auto [code, text] = Run({"memory", "status"});
  EXPECT_EQ(code, 2);
  EXPECT_NE(text.find("could not be read"), std::string::npos) << text;
}

TEST_F(CliMemory, OptimizeNeedsYesAndTellsWhatItCouldNotDo) {
  sim.processes().AddRunning(300, "explorer.exe");
  // System is added with no rights, so it cannot be opened and is counted against the trim.
  sim.processes().AddRunning(4, "System", SimProcessRights::None);

  // Without --yes the command refuses with code 2 and touches no process.
  auto [code, text] = Run({"memory", "optimize"});
  EXPECT_EQ(code, 2);
  EXPECT_NE(text.find("--yes"), std::string::npos) << text;
  EXPECT_TRUE(sim.processes().trimmed().empty());

  // When some processes could not be trimmed, the command ends with code 1 rather than 0 or 2.
  std::tie(code, text) = Run({"memory", "optimize", "--yes"});
  EXPECT_EQ(code, 1);
  EXPECT_EQ(text, "Trimmed the working sets of 1 of 2 processes. 1 process could not be opened.\n");
  EXPECT_EQ(sim.processes().trimmed(), (std::vector<uint32_t>{300}));
}

TEST_F(CliMemory, OnlyStatusAndOptimizeAreMemoryCommands) {
  // A missing subcommand, an unknown one and a trailing extra argument all get the same usage
  // error.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"memory"}, {"memory", "trim"}, {"memory", "status", "now"}}) {
    const auto [code, text] = Run(args);
    EXPECT_EQ(code, 2);
    EXPECT_NE(text.find("memory needs status or optimize"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace corvane::headless
