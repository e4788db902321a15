// The Evidence Cleaner's scan of a well-used profile: 100,000 browser cache
// entries, 20,000 registry values under the listed keys and 50,000 files in
// the Recent and Send To folders. The baseline is a bare enumeration of the
// same cache, keys and folders (each entry visited once, each value read once).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/progress.h"
#include "platform/sim/scratch_dir.h"
#include "platform/sim/sim_machine.h"
#include "privacy/evidence_scan.h"

namespace {

using corvane::core::RootKey;
namespace privacy = corvane::privacy;

constexpr const char* kShellFolders =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr const char* kKeys[] = {
    "Software\\Microsoft\\Internet Explorer\\TypedURLs",
    "Software\\Microsoft\\Windows\\CurrentVersion\\Applets\\Paint\\Recent File List",
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RunMRU",
    "Software\\Microsoft\\Windows\\ShellNoRoam\\MUICache",
};
constexpr const char* kFolders[] = {"C:\\Users\\u\\Recent", "C:\\Users\\u\\SendTo"};

struct PrivacyMachine {
  corvane::platform::sim::ScratchDir scratch{"privacy-bench"};
  corvane::platform::sim::SimMachine sim;

  PrivacyMachine() {
    const auto c = scratch.path() / "C";
    for (const char* sub : {"Users/u/Recent", "Users/u/SendTo"})
      std::filesystem::create_directories(c / sub);
    sim.files().MountDrive('C', c);
    sim.Key(RootKey::CurrentUser, kShellFolders)
        .String("Recent", kFolders[0])
        .String("SendTo", kFolders[1]);
    for (int i = 0; i < 100000; ++i) {
      const std::string n = std::to_string(i);
      sim.url_cache().Add(
          {i % 5 == 0 ? "Cookie:u@site" + n + ".example/" : "http://site" + n + ".example/page.htm",
           "", i % 5 == 0 ? 0x100001u : 1u});
    }
    for (int i = 0; i < 20000; ++i)
      sim.Key(RootKey::CurrentUser, kKeys[i % 4])
          .String("v" + std::to_string(i), "C:\\data\\file" + std::to_string(i) + ".txt");
    for (int i = 0; i < 50000; ++i)
      std::ofstream(c / (i % 2 ? "Users/u/Recent" : "Users/u/SendTo") /
                    ("doc" + std::to_string(i) + ".lnk"))
          << "x";
  }
};

PrivacyMachine& Machine() {
  static PrivacyMachine* machine = new PrivacyMachine;
  return *machine;
}

void BM_BareEvidenceEnumeration(benchmark::State& state) {
  auto& m = Machine().sim.machine();
  for (auto _ : state) {
    size_t n = 0;
    m.url_cache.ForEachEntry([&](const corvane::platform::UrlCacheEntry& e) {
      n += e.url.size() != 0;
      return true;
    });
    for (const char* path : kKeys) {
      auto key = m.registry.OpenRead(RootKey::CurrentUser, path);
      if (!key) continue;
      key->ForEachNamedValue([&](const std::string&, const corvane::core::RawValue& v) {
        n += v.data.size() != 0;
        return true;
      });
    }
    for (const char* folder : kFolders)
      m.files.ForEachEntry(folder, [&](const corvane::platform::DirEntry& e) {
        n += e.size;
        return true;
      });
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_BareEvidenceEnumeration)->Unit(benchmark::kMillisecond);

void BM_EvidenceScan(benchmark::State& state) {
  auto& m = Machine().sim.machine();
  privacy::TExcludeContents none;
  corvane::core::NullProgress progress;
  for (auto _ : state) {
    corvane::core::ScanState scan_state{corvane::core::kScanning};
    privacy::EvidenceScanContext context{m, none, scan_state, progress};
    const auto result =
        privacy::ScanEvidence(context, std::vector<bool>(privacy::EvidenceCatalog().size(), true));
    size_t n = 0;
    for (const auto& c : result.contents) n += c.size();
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_EvidenceScan)->Unit(benchmark::kMillisecond);

}  // namespace
