// The System Optimizer on the real (Wine) registry and service manager: a
// model run and its restore leave the registry as regedit exported it, and
// a service the run switches off comes back as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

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

// Services started or stopped by a run settle before the next test looks
// at them (a restore's starts may still be on their way, and with them the
// services they depend on).
void WaitForServicesToSettle() {
  std::vector<std::string> names{"RpcSs"};
  for (const ServiceTweak& s : ServiceTable(Live().system().Version().major))
    names.emplace_back(s.service);
  for (int tries = 0; tries < 100; ++tries) {
    bool pending = false;
    for (const std::string& name : names) {
      platform::ServiceState state{};
      if (Live().services().QueryState(name, state).ok() &&
          (state == platform::ServiceState::StartPending ||
           state == platform::ServiceState::StopPending))
        pending = true;
    }
    if (!pending) return;
    Live().clock().SleepMs(200);
  }
}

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

// The lines of one export that the other lacks, each after its key
// (regedit writes UTF-16; the names compared here are plain ASCII, so the
// zero bytes go).
std::string Missing(const std::string& from, const std::string& in) {
  auto lines = [](std::string text) {
    std::erase(text, '\0');
    std::multiset<std::string> out;
    std::string key;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      std::string line = text.substr(start, end - start);
      if (line.starts_with("[")) key = line;
      // The service manager counts the services it started there.
      if (key != "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\ServiceCurrent]\r")
        out.insert(key + " " + line);
    }
    return out;
  };
  const auto a = lines(from), b = lines(in);
  std::string missing;
  int shown = 0;
  for (const auto& line : a)
    if (b.count(line) < a.count(line) && shown++ < 20) missing += line + "\n";
  return missing;
}

// The failed steps of a report, less the registrations of a DLL this system
// does not have (Wine ships no shmedia.dll, and its regsvr32 fails on it).
std::vector<FailedStep> FailuresBesideMissingDlls(const RunReport& report) {
  std::vector<FailedStep> left;
  for (const FailedStep& failed : report.failed) {
    const size_t close = failed.name.rfind('"');
    const size_t open = close == std::string::npos ? close : failed.name.rfind('"', close - 1);
    if (failed.name.find("regsvr32") != std::string::npos && open != std::string::npos) {
      const std::string dll = failed.name.substr(open + 1, close - open - 1);
      if (!Live().files().FileExists(Live().system().SystemDirectory() + "\\" + dll)) {
        std::printf("[   WINE   ] lacks %s (%s)\n", dll.c_str(), failed.text.c_str());
        continue;
      }
    }
    left.push_back(failed);
  }
  return left;
}

std::string Names(const std::vector<FailedStep>& failed) {
  std::string text;
  for (const FailedStep& f : failed) text += f.name + ": " + f.text + "\n";
  return text;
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
  EXPECT_EQ(Names(FailuresBesideMissingDlls(restore)), "") << RestoreMessage(restore);
  WaitForServicesToSettle();
  const std::string after = Export(dir, "after");
  EXPECT_EQ(Missing(before, after), "") << "lines gone after the restore";
  EXPECT_EQ(Missing(after, before), "") << "lines added by the run and its restore";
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
  for (const auto& failed : run.failed) {
    RecordProperty("run: " + failed.name, failed.text);
    // Wine's service manager refuses some controls (its event log will not stop).
    if (wine_tests::RunningOnWine())
      std::printf("[   WINE   ] refuses %s (%s)\n", failed.name.c_str(), failed.text.c_str());
  }

  const RunReport restore = RestoreBackup(Live().machine(), run.backup_file);
  WaitForServicesToSettle();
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
