// The software-settings sections, the deepest walks of the registry cleaner,
// on a well-used machine: 140,000 keys with 360,000 values, a sixth of them
// paths or command lines naming a few hundred programs and libraries. The
// baseline is a bare recursion that opens every key once and reads every
// value once, which is the least any scan of the hive must do.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "core/progress.h"
#include "platform/sim/scratch_dir.h"
#include "platform/sim/sim_machine.h"
#include "regclean/scan_driver.h"

namespace {

using corvane::core::RawValue;
using corvane::core::RootKey;
using corvane::platform::JoinKeyPath;
using corvane::platform::Registry;

struct BigMachine {
  corvane::platform::sim::ScratchDir scratch{"software-bench"};
  corvane::platform::sim::SimMachine sim;

  BigMachine() {
    std::filesystem::create_directories(scratch.path() / "C");
    sim.files().MountDrive('C', scratch.path() / "C");
    sim.files().CreateDirectory("C:\\Windows\\system32");
    for (int i = 0; i < 200; i += 2)
      sim.File("C:\\Program Files\\Vendor" + std::to_string(i) + "\\app.exe");
    for (int i = 0; i < 100; i += 3)
      sim.File("C:\\Windows\\system32\\lib" + std::to_string(i) + ".dll");

    std::mt19937 rng(7);
    for (int i = 0; i < 20000; ++i) {
      const std::string vendor = "Vendor" + std::to_string(rng() % 200);
      const std::string app =
          JoinKeyPath("SOFTWARE\\" + vendor, "App" + std::to_string(i) + "\\Settings");
      auto key = sim.Key(RootKey::LocalMachine, app);
      for (const char* sub : {"Recent", "Window", "Options", "Plugins", "Cache"}) {
        auto child = key.Subkey(sub);
        child.String("Caption", "Some Application Window")
            .Dword("Left", rng())
            .String("", std::to_string(rng() % 1000));
      }
      key.String("Program", "C:\\Program Files\\" + vendor + "\\app.exe /background")
          .ExpandString("Library",
                        "%SystemRoot%\\system32\\lib" + std::to_string(rng() % 100) + ".dll")
          .String("Folder", "C:\\Program Files\\" + vendor);
    }
  }
};

BigMachine& Big() {
  static BigMachine* machine = new BigMachine;
  return *machine;
}

size_t Walk(Registry& reg, RootKey root, const std::string& path) {
  auto key = reg.OpenRead(root, path);
  if (!key) return 0;
  size_t n = 1;
  for (const auto& name : key->ValueNames()) n += key->Read(name).has_value();
  key->ForEachSubkey([&](std::string_view child) {
    n += Walk(reg, root, JoinKeyPath(path, child));
    return true;
  });
  return n;
}

void BM_BareHiveWalk(benchmark::State& state) {
  BigMachine& big = Big();
  for (auto _ : state)
    benchmark::DoNotOptimize(Walk(big.sim.registry(), RootKey::LocalMachine, ""));
}
BENCHMARK(BM_BareHiveWalk)->Unit(benchmark::kMillisecond);

void BM_SystemSoftwareScan(benchmark::State& state) {
  BigMachine& big = Big();
  corvane::core::ScanState scan_state;
  for (auto _ : state) {
    corvane::regclean::ScanDriver driver(big.sim.machine(), scan_state, {});
    driver.set_save_selection(false);
    driver.SetAllSelected(false);
    driver.SetSelected(15, true);
    corvane::core::NullProgress progress;
    driver.ScanNow(progress);
    state.counters["faults"] = driver.contents().Section(15).Count();
  }
}
BENCHMARK(BM_SystemSoftwareScan)->Unit(benchmark::kMillisecond);

}  // namespace
