// The simulated registry at the size of a well-used PC: building it, and a
// scan-style walk through the Registry interface against a bare recursion
// over the same tree (the baseline).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>

#include "platform/sim/sim_registry.h"

namespace {

using corvane::core::RawValue;
using corvane::core::RootKey;
using corvane::platform::JoinKeyPath;
using corvane::platform::KeyAccess;
using corvane::platform::Registry;
using corvane::platform::sim::SimRegistry;

// 100,000 class IDs in random order with four subkeys each (500,000 keys)
// and two values per key (1,000,000 values).
void Fill(SimRegistry& reg) {
  std::mt19937_64 rng(42);
  char guid[64];
  for (int i = 0; i < 100000; ++i) {
    uint64_t a = rng(), b = rng();
    std::snprintf(guid, sizeof guid, "{%08X-%04X-%04X-%04X-%012llX}",
                  static_cast<unsigned>(a >> 32), static_cast<unsigned>(a >> 16) & 0xFFFF,
                  static_cast<unsigned>(a) & 0xFFFF, static_cast<unsigned>(b >> 48),
                  static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFull));
    std::string clsid = JoinKeyPath("SOFTWARE\\Classes\\CLSID", guid);
    auto key = reg.Open(RootKey::LocalMachine, clsid, KeyAccess::ReadWrite, true);
    key->Write("", RawValue::String("Some Component"));
    key->Write("AppID", RawValue::String(guid));
    for (const char* sub : {"InprocServer32", "ProgID", "TypeLib", "Version"}) {
      auto child =
          reg.Open(RootKey::LocalMachine, JoinKeyPath(clsid, sub), KeyAccess::ReadWrite, true);
      child->Write("", RawValue::String("C:\\Windows\\system32\\component.dll"));
      child->Write("ThreadingModel", RawValue::String("Apartment"));
    }
  }
}

SimRegistry& Big() {
  static SimRegistry* reg = [] {
    auto* r = new SimRegistry;
    Fill(*r);
    return r;
  }();
  return *reg;
}

size_t Walk(Registry& reg, const std::string& path) {
  auto key = reg.Open(RootKey::LocalMachine, path, KeyAccess::Read);
  if (!key) return 0;
  size_t n = 1;
  for (const auto& name : key->ValueNames()) n += key->Read(name).has_value();
  key->ForEachSubkey([&](std::string_view child) {
    n += Walk(reg, JoinKeyPath(path, child));
    return true;
  });
  return n;
}

void BM_Build(benchmark::State& state) {
  for (auto _ : state) {
    SimRegistry reg;
    Fill(reg);
    benchmark::DoNotOptimize(reg.KeyCount());
  }
}
BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BareRecursion(benchmark::State& state) {
  SimRegistry& reg = Big();
  for (auto _ : state) benchmark::DoNotOptimize(reg.KeyCount() + reg.ValueCount());
}
BENCHMARK(BM_BareRecursion)->Unit(benchmark::kMillisecond);

void BM_ScanWalk(benchmark::State& state) {
  SimRegistry& reg = Big();
  for (auto _ : state) benchmark::DoNotOptimize(Walk(reg, "SOFTWARE"));
}
BENCHMARK(BM_ScanWalk)->Unit(benchmark::kMillisecond);

}  // namespace
