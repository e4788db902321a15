// Bulk changes on a simulated machine, for bench/bulk: each tool's change of
// N items in one folder, timed per item, so that a cost growing with the
// count shows as a growing time per item. The items are small files (the
// cost measured is the change of each, not its bytes), all in one folder,
// which is where a change that looks its folder up afresh costs the most:
//   junk delete    N files to the Recycle Bin (RecycleFiles)
//   recent clean   the Evidence Cleaner's clean of N Recent files (each wiped)
//   cache clean    the Evidence Cleaner's clean of N browser cache entries,
//                  each with its local file, the cache bound to url_cache.txt
//   shred          a folder of N files shredded (quick: one random pass)
//
//   corvane_bulk_run [--only TASK] [N...]     (default N: 1000 10000 100000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/progress.h"
#include "core/scan_state.h"
#include "junk/junk_delete.h"
#include "platform/sim/scratch_dir.h"
#include "platform/sim/sim_machine.h"
#include "privacy/evidence_catalog.h"
#include "privacy/evidence_clean.h"
#include "privacy/evidence_scan.h"
#include "privacy/shredder.h"

namespace {

using namespace corvane;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kShellFolders =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// A machine whose drive C: is a fresh host folder.
struct Bench {
  platform::sim::ScratchDir scratch{"bulk-bench"};
  platform::sim::SimMachine sim;
  fs::path c = scratch.path() / "C";

  Bench() {
    fs::create_directories(c);
    sim.files().MountDrive('C', c);
  }
  // N files of a few bytes in one host folder below C:, named "<stem>N<ext>".
  std::vector<std::string> Plant(const std::string& folder, const std::string& stem,
                                 const std::string& ext, long n) {
    fs::create_directories(c / folder);
    std::vector<std::string> paths;
    paths.reserve(static_cast<size_t>(n));
    std::string win = "C:\\" + folder + "\\";
    for (auto& ch : win)
      if (ch == '/') ch = '\\';
    for (long i = 0; i < n; ++i) {
      const std::string name = stem + std::to_string(i) + ext;
      std::ofstream(c / folder / name, std::ios::binary) << "evidence";
      paths.push_back(win + name);
    }
    return paths;
  }
};

struct Timing {
  double seconds = 0;
  long done = 0;          // items reported done
  bool left_any = false;  // something that should be gone is still there
};

Timing JunkDelete(long n) {
  Bench b;
  const std::vector<std::string> paths = b.Plant("Temp", "~DF", ".tmp", n);
  core::ScanState state{core::kJunkDeleting};
  core::NullProgress progress;
  Timing t;
  const auto start = Clock::now();
  junk::RecycleFiles(b.sim.machine(), paths, state, progress,
                     [&](size_t, std::string_view s) { t.done += s == junk::kDeletedStatus; });
  t.seconds = Seconds(start);
  return t;
}

// Scans the one evidence item and cleans everything found.
Timing Clean(Bench& b, std::string_view item) {
  std::vector<bool> ticked;
  for (const privacy::EvidenceItem& e : privacy::EvidenceCatalog())
    ticked.push_back(e.name == item);
  privacy::TExcludeContents none;
  core::ScanState state{core::kScanning};
  core::NullProgress progress;
  privacy::EvidenceScanContext context{b.sim.machine(), none, state, progress};
  privacy::EvidenceScanResult scan = privacy::ScanEvidence(context, ticked);
  Timing t;
  const auto start = Clock::now();
  const privacy::EvidenceCleanResult result =
      privacy::CleanEvidence(b.sim.machine(), scan.contents);
  t.seconds = Seconds(start);
  t.done = result.cleaned;
  return t;
}

Timing RecentClean(long n) {
  Bench b;
  b.sim.Key(core::RootKey::CurrentUser, kShellFolders).String("Recent", "C:\\Users\\u\\Recent");
  b.Plant("Users/u/Recent", "document ", ".lnk", n);
  return Clean(b, "Recent Files");
}

Timing CacheClean(long n) {
  Bench b;
  const std::vector<std::string> files = b.Plant("Cache", "page", ".htm", n);
  const fs::path list = b.scratch.path() / "url_cache.txt";
  {
    std::ofstream out(list, std::ios::binary);
    for (long i = 0; i < n; ++i)
      out << "http://site" << i << ".example/page.htm\t" << files[static_cast<size_t>(i)] << "\r\n";
  }
  std::string error;
  if (!b.sim.url_cache().Bind(list, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return {.left_any = true};
  }
  Timing t = Clean(b, "Cache");
  t.left_any = !b.sim.url_cache().entries().empty() || fs::file_size(list) != 0 ||
               !fs::is_empty(b.c / "Cache");
  return t;
}

Timing Shred(long n) {
  Bench b;
  b.Plant("Shred", "secret ", ".doc", n);
  core::ScanState state{core::kIdle};
  core::NullProgress progress;
  const auto start = Clock::now();
  const privacy::ShredLineResult line =
      privacy::ShredPath(b.sim.machine(), "C:\\Shred", privacy::ShredLevel::Quick, state, progress);
  Timing t;
  t.seconds = Seconds(start);
  t.done = static_cast<long>(line.files_wiped);
  t.left_any = !line.complete() || fs::exists(b.c / "Shred");
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  struct Task {
    const char* name;
    std::function<Timing(long)> run;
  } tasks[] = {{"junk delete", JunkDelete},
               {"recent clean", RecentClean},
               {"cache clean", CacheClean},
               {"shred", Shred}};
  std::string only;
  std::vector<long> counts;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else if (const long n = std::atol(argv[i]); n > 0) {
      counts.push_back(n);
    } else {
      std::fprintf(stderr, "usage: corvane_bulk_run [--only TASK] [N...]\n");
      return 2;
    }
  }
  if (counts.empty()) counts = {1000, 10000, 100000};
  int failed = 0;
  std::printf("%-13s %9s %10s %12s\n", "task", "items", "seconds", "us per item");
  for (const Task& task : tasks) {
    if (!only.empty() && only != task.name) continue;
    for (long n : counts) {
      const Timing t = task.run(n);
      std::printf("%-13s %9ld %10.3f %12.1f", task.name, n, t.seconds, 1e6 * t.seconds / n);
      if (t.done != n || t.left_any) {
        std::printf("   NOT DONE: %ld reported done%s", t.done, t.left_any ? ", some left" : "");
        ++failed;
      }
      std::printf("\n");
      std::fflush(stdout);
    }
  }
  return failed == 0 ? 0 : 1;
}
