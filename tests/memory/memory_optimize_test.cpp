// Optimize: every running process opened (all access, else query and read)
// and its working set trimmed; what could not be done is counted and said.
#include <gtest/gtest.h>

#include "memory/memory_optimize.h"
#include "platform/sim/sim_machine.h"

namespace corvane::memory {
namespace {

using platform::sim::SimProcessRights;

// Counts Tick calls, so a test can check one tick per process tried and none when the listing
// fails.
class CountingProgress final : public core::ProgressSink {
 public:
  void Tick() override { ++ticks; }
  int ticks = 0;
};

class MemoryOptimize : public ::testing::Test {
 protected:
  platform::sim::SimMachine sim;
  // A reference into sim, so processes added here are the ones TrimWorkingSets lists and trims.
  platform::sim::SimProcesses& processes = sim.processes();
  CountingProgress progress;
};

TEST_F(MemoryOptimize, TrimsWhatItCanOpenAndCountsTheRest) {
  // Pid 0 is left out of the count entirely. System, with no rights, is counted as not opened.
  processes.AddRunning(0, "[System Process]", SimProcessRights::None);
  processes.AddRunning(4, "System", SimProcessRights::None);
  processes.AddRunning(300, "explorer.exe");
  // Opened with query-and-read only: the open succeeds, but the trim is refused.
  processes.AddRunning(420, "guarded.exe", SimProcessRights::QueryAndRead);
  processes.AddRunning(512, "notepad.exe");

  // The report counts the processes tried, those trimmed, those not opened and those that refused
  // the trim. Here that is 4 = 2 + 1 + 1.
  const TrimReport report = TrimWorkingSets(processes, progress);
  EXPECT_TRUE(report.snapshot.ok());
  EXPECT_EQ(report.processes, 4) << "the idle process is no program";
  EXPECT_EQ(report.trimmed, 2);
  EXPECT_EQ(report.not_opened, 1);
  EXPECT_EQ(report.not_trimmed, 1) << "a query-and-read handle cannot change the working set";
  EXPECT_EQ(processes.trimmed(), (std::vector<uint32_t>{300, 512}));
  EXPECT_EQ(progress.ticks, 4);
  // Handles that were opened, including the one whose trim failed, must all be closed again.
  EXPECT_EQ(processes.open_handles(), 0) << "every handle is closed";
  EXPECT_EQ(OptimizeMessage(report),
            "Trimmed the working sets of 2 of 4 processes. 1 process could not be opened. "
            "1 process refused the trim.");
}

TEST_F(MemoryOptimize, SaysSuccessOnlyWhenEveryProcessWasTrimmed) {
  processes.AddRunning(300, "explorer.exe");
  processes.AddRunning(512, "notepad.exe");
  const TrimReport report = TrimWorkingSets(processes, progress);
  EXPECT_TRUE(report.all_trimmed());
  EXPECT_EQ(OptimizeMessage(report), "Memory Optimizes Successfully!");

  // The second run lists all three processes, including the two already trimmed. The one that
  // cannot be opened removes the success message.
  processes.AddRunning(600, "service.exe", SimProcessRights::None);
  EXPECT_EQ(OptimizeMessage(TrimWorkingSets(processes, progress)),
            "Trimmed the working sets of 2 of 3 processes. 1 process could not be opened.");
}

TEST_F(MemoryOptimize, AFailedSnapshotTriesNothingAndSaysSo) {
  processes.AddRunning(300, "explorer.exe");
  // The listing fails with error 5, which the message reports as the Windows error number.
  processes.FailSnapshot(platform::kErrorAccessDenied);
  const TrimReport report = TrimWorkingSets(processes, progress);
  EXPECT_FALSE(report.all_trimmed());
  EXPECT_TRUE(processes.trimmed().empty());
  // No process was reached, so no progress ticks were sent.
  EXPECT_EQ(progress.ticks, 0);
  EXPECT_EQ(OptimizeMessage(report),
            "The running processes could not be listed (Windows error 5); no memory was freed.");
}

}  // namespace
}  // namespace corvane::memory
