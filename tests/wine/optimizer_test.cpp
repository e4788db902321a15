// The System Optimizer on the real (Wine) registry and service manager: a
// model run and its restore leave the registry as regedit exported it, and
// a service the run switches off comes back as it was.
#include <gtest/gtest.h>

#include "optimizer/optimize_models.h"
#include "optimizer/optimizer_run.h"
#include "optimizer/service_tweaks.h"
#include "wine/wine_test_env.h"

namespace corvane::optimizer {
namespace {

using wine_tests::Live;
using wine_tests::ScratchDir;

// The backup a run writes is the test's to remove.
struct BackupGuard {
  std::string file;
  ~BackupGuard() {
    if (!file.empty()) Live().files().DeleteFile(file);
  }
};

// What regedit exports of the branches the tweaks and services live in.
std::string Export(ScratchDir& dir, const std::string& name) {
  std::string all;
  int n = 0;
  for (const char* branch :
       {"HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE\\SOFTWARE", "HKEY_LOCAL_MACHINE\\SYSTEM"}) {
    const std::string file = dir / (name + std::to_string(++n) + ".reg");
    const auto run = Live().processes().Start("regedit.exe /e \"" + file + "\" \"" + branch + "\"",
                                              platform::ShowWindow::Hidden, true);
    EXPECT_TRUE(run.status.ok()) << branch;
    auto bytes = Live().files().ReadFile(file);
    EXPECT_TRUE(bytes.has_value()) << branch;
    if (bytes) all.append(bytes->begin(), bytes->end());
  }
  return all;
}

TEST(WineOptimizer, AModelRunAndItsRestoreLeaveTheRegistryAsItWas) {
  ScratchDir dir;
  const int major = Live().system().Version().major;
  const std::string before = Export(dir, "before");
  const RunReport run = Optimize(Live().machine(), ModelChoice(kOfficeModel, major));
  BackupGuard guard{run.backup_file};
  ASSERT_NE(run.backup_file, "");
  for (const auto& failed : run.failed)
    RecordProperty("run: " + failed.name, failed.text);  // what Wine refused
  EXPECT_NE(Export(dir, "during"), before);

  const RunReport restore = RestoreBackup(Live().machine(), run.backup_file);
  EXPECT_TRUE(restore.ok()) << RestoreMessage(restore);
  const std::string after = Export(dir, "after");
  EXPECT_TRUE(after == before) << "the registry differs after the restore";
}

TEST(WineOptimizer, AServiceSwitchedOffComesBackAsItWas) {
  const int major = Live().system().Version().major;
  const auto table = ServiceTable(major);
  // The first of the 22 that Wine has, and that runs.
  size_t found = kServiceCount;
  uint32_t start = 0;
  platform::ServiceState state{};
  std::string present;
  for (size_t i = 0; i < kServiceCount; ++i) {
    if (!Live().services().QueryStartType(table[i].service, start).ok()) continue;
    present += std::string(table[i].service) + " ";
    if (found == kServiceCount) found = i;
  }
  RecordProperty("wine services of the table", present);
  if (found == kServiceCount) GTEST_SKIP() << "Wine has none of the optimizer's services";
  const std::string name(table[found].service);
  ASSERT_TRUE(Live().services().QueryStartType(name, start).ok());
  ASSERT_TRUE(Live().services().QueryState(name, state).ok());

  // Every other service keeps what its Windows Default code says: on.
  OptimizeChoice choice;
  choice.services.fill(true);
  choice.services[found] = false;
  const RunReport run = Optimize(Live().machine(), choice);
  BackupGuard guard{run.backup_file};
  uint32_t now = 0;
  ASSERT_TRUE(Live().services().QueryStartType(name, now).ok());
  EXPECT_EQ(now, platform::kServiceDisabled) << name;
  for (const auto& failed : run.failed) RecordProperty("run: " + failed.name, failed.text);

  const RunReport restore = RestoreBackup(Live().machine(), run.backup_file);
  for (const auto& failed : restore.failed) RecordProperty("restore: " + failed.name, failed.text);
  ASSERT_TRUE(Live().services().QueryStartType(name, now).ok());
  EXPECT_EQ(now, start) << name;
  platform::ServiceState again{};
  ASSERT_TRUE(Live().services().QueryState(name, again).ok());
  const bool ran = state == platform::ServiceState::Running;
  EXPECT_EQ(
      again == platform::ServiceState::Running || again == platform::ServiceState::StartPending,
      ran)
      << name;
}

}  // namespace
}  // namespace corvane::optimizer
