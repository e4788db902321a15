// The startup and uninstall managers' lists on a machine with many entries:
// 6,000 programs registered for removal (the machine's two views and the
// user's) and 3,000 Run values. The baseline for each is a bare read of the
// same keys: every subkey opened once and every value read once.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "managers/startup_manager.h"
#include "managers/uninstall_list.h"
#include "platform/sim/scratch_dir.h"
#include "platform/sim/sim_machine.h"

namespace {

using corvane::core::RootKey;

constexpr const char* kUninstallKeys[] = {
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall",
    "SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall"};
constexpr const char* kRun = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

struct ManagersMachine {
  corvane::platform::sim::ScratchDir scratch{"managers-bench"};
  corvane::platform::sim::SimMachine sim;

  ManagersMachine() {
    std::filesystem::create_directories(scratch.path() / "C");
    sim.files().MountDrive('C', scratch.path() / "C");
    sim.files().CreateDirectory("C:\\Windows\\system32");
    for (int i = 0; i < 100; ++i)
      sim.File("C:\\Program Files\\App" + std::to_string(i) + "\\app.exe");
    int n = 0;
    for (RootKey root : {RootKey::LocalMachine, RootKey::CurrentUser})
      for (const char* path : kUninstallKeys) {
        if (root == RootKey::CurrentUser && path != kUninstallKeys[0]) continue;
        for (int i = 0; i < 2000; ++i, ++n) {
          const std::string app = "App" + std::to_string(n % 100);
          sim.Key(root, std::string(path) + "\\{" + std::to_string(n) + "}")
              .String("DisplayName", "Program " + std::to_string(n))
              .String("UninstallString", "\"C:\\Program Files\\" + app + "\\unins.exe\" /S")
              .String("DisplayIcon", "C:\\Program Files\\" + app + "\\app.exe,0")
              .String("DisplayVersion", "1." + std::to_string(n))
              .String("Publisher", "Vendor " + std::to_string(n % 37))
              .String("InstallDate", "2024010" + std::to_string(1 + n % 9))
              .Dword("EstimatedSize", static_cast<uint32_t>(n));
        }
      }
    for (RootKey root : {RootKey::LocalMachine, RootKey::CurrentUser}) {
      auto run = sim.Key(root, kRun);
      for (int i = 0; i < 1500; ++i)
        run.String("Entry" + std::to_string(i),
                   "\"C:\\Program Files\\App" + std::to_string(i % 100) + "\\app.exe\" /tray");
    }
  }
};

ManagersMachine& Machine() {
  static ManagersMachine* machine = new ManagersMachine;
  return *machine;
}

size_t ReadAll(corvane::platform::Registry& reg, RootKey root, const std::string& path) {
  auto key = reg.OpenRead(root, path);
  if (!key) return 0;
  size_t n = 0;
  for (const auto& name : key->ValueNames()) n += key->Read(name).has_value();
  for (const auto& child : key->SubkeyNames()) n += ReadAll(reg, root, path + "\\" + child);
  return n;
}

void BM_BareUninstallKeysRead(benchmark::State& state) {
  auto& reg = Machine().sim.registry();
  for (auto _ : state) {
    size_t n = ReadAll(reg, RootKey::LocalMachine, kUninstallKeys[0]);
    n += ReadAll(reg, RootKey::LocalMachine, kUninstallKeys[1]);
    n += ReadAll(reg, RootKey::CurrentUser, kUninstallKeys[0]);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_BareUninstallKeysRead)->Unit(benchmark::kMillisecond);

void BM_UninstallList(benchmark::State& state) {
  auto& m = Machine().sim.machine();
  for (auto _ : state) {
    auto list = corvane::managers::ReadUninstallList(m, false);
    corvane::managers::SortUninstallList(list, corvane::managers::UninstallColumn::Name, true);
    benchmark::DoNotOptimize(list.size());
  }
}
BENCHMARK(BM_UninstallList)->Unit(benchmark::kMillisecond);

void BM_BareRunKeysRead(benchmark::State& state) {
  auto& reg = Machine().sim.registry();
  for (auto _ : state) {
    size_t n = ReadAll(reg, RootKey::LocalMachine, kRun) + ReadAll(reg, RootKey::CurrentUser, kRun);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_BareRunKeysRead)->Unit(benchmark::kMillisecond);

void BM_StartupList(benchmark::State& state) {
  corvane::managers::StartupManager manager(Machine().sim.machine());
  for (auto _ : state) benchmark::DoNotOptimize(manager.List().size());
}
BENCHMARK(BM_StartupList)->Unit(benchmark::kMillisecond);

}  // namespace
