// corvane_bench_run MACHINE_DIR [--sections N,N..]
// One process, one machine: loads it (timing the .reg reader), walks the
// registry bare (the baseline), runs the full 17-section scan, then repairs
// every problem found with its backup. Prints times, ratios, rates and
// memory. The machine folder is left as it was: the program's own folder is
// a scratch folder and shortcut files a repair deletes are put back.

#include <sys/resource.h>
#include <unistd.h>

#include <malloc.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "core/progress.h"
#include "core/scan_state.h"
#include "formats/reg_file.h"
#include "headless/cli_args.h"
#include "platform/sim/offline_target.h"
#include "platform/sim/scratch_dir.h"
#include "regclean/repair_pipeline.h"
#include "regclean/scan_driver.h"
#include "regclean/sections.h"

namespace {

using namespace corvane;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// CPU seconds of this process (user and system). On a shared machine wall
// time also counts other programs' turns; both are shown.
double CpuNow() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

struct Span {
  double wall = 0, cpu = 0;
};

class Stopwatch {
 public:
  Stopwatch() : wall_(Clock::now()), cpu_(CpuNow()) {}
  Span Elapsed() const { return {Since(wall_), CpuNow() - cpu_}; }

 private:
  Clock::time_point wall_;
  double cpu_;
};

double PeakMb() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

double CurrentMb() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

std::vector<uint8_t> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::vector<uint8_t> data(static_cast<size_t>(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
  return data;
}

struct WalkCount {
  uint64_t keys = 0, values = 0;
};

// The baseline: every key opened once through the Registry interface, every
// value read, children visited depth-first.
void BareWalk(platform::Registry& reg, core::RootKey root, const std::string& path, WalkCount& n) {
  auto key = reg.OpenRead(root, path);
  if (!key) return;
  ++n.keys;
  for (const std::string& name : key->ValueNames()) n.values += key->Read(name).has_value();
  std::vector<std::string> children = key->SubkeyNames();
  key.reset();
  for (const std::string& child : children)
    BareWalk(reg, root, platform::JoinKeyPath(path, child), n);
}

// The baseline of the shortcut walk: every folder of every fixed drive listed
// once through the FileSystem interface, nothing opened.
void BareFileWalk(platform::FileSystem& files, const std::string& folder, uint64_t& entries) {
  files.ForEachEntry(folder.size() == 2 ? folder + "\\" : folder, [&](const platform::DirEntry& e) {
    ++entries;
    if (e.is_directory()) BareFileWalk(files, folder + "\\" + e.name, entries);
    return true;
  });
}

// Times each section of the scan.
class SectionTimer final : public regclean::ScanObserver {
 public:
  void SectionStarted(int number) override {
    start_[number - 1] = Clock::now();
    started_[number - 1] = true;
  }
  void SectionFinished(int number, regclean::SectionMark, int count) override {
    if (!started_[number - 1]) return;  // not selected
    seconds_[number - 1] = Since(start_[number - 1]);
    counts_[number - 1] = count;
  }
  double seconds(int number) const { return seconds_[number - 1]; }
  int count(int number) const { return counts_[number - 1]; }

 private:
  Clock::time_point start_[regclean::kSectionCount];
  bool started_[regclean::kSectionCount] = {};
  double seconds_[regclean::kSectionCount] = {};
  int counts_[regclean::kSectionCount] = {};
};

void Verdict(const char* what, double value, double limit, bool at_most) {
  const bool met = at_most ? value <= limit : value >= limit;
  std::printf("  %-40s %8.2f   target %s %.1f: %s\n", what, value, at_most ? "<=" : ">=", limit,
              met ? "met" : "MISSED");
}

void Row(const char* what, const Span& t, const std::string& rest) {
  std::printf("  %-26s %8.3f s wall %8.3f s cpu  %s\n", what, t.wall, t.cpu, rest.c_str());
}

std::string Format(const char* format, double a, double b = 0) {
  char text[160];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

// Heap bytes in use, as malloc counts them.
double HeapMb() {
  const auto info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  // --sections N,N.. scans only those (for profiling one check).
  std::vector<int> only;
  std::string error;
  if (argc == 4 && std::string(argv[2]) == "--sections") {
    if (!corvane::headless::ParseSectionList(argv[3], only, error)) {
      std::fprintf(stderr, "corvane_bench_run: %s\n", error.c_str());
      return 2;
    }
  } else if (argc != 2) {
    std::fprintf(stderr, "usage: corvane_bench_run MACHINE_DIR [--sections N,N..]\n");
    return 2;
  }
  const fs::path dir = argv[1];
  const fs::path reg_file = dir / "registry.reg";
  std::error_code ec;
  const double reg_mb = static_cast<double>(fs::file_size(reg_file, ec)) / 1e6;
  if (ec) {
    std::fprintf(stderr, "corvane_bench_run: no %s\n", reg_file.c_str());
    return 2;
  }

  // The reader alone, on bytes already in memory, handing each key on as the
  // machine loader does (the keys are counted and dropped here).
  Span parse;
  uint64_t parsed_keys = 0;
  {
    std::vector<uint8_t> bytes = ReadAll(reg_file);
    formats::RegParseError error;
    const formats::RegKeySink count = [&](formats::RegFileVersion, formats::RegFileKey&& key) {
      (void)key;
      ++parsed_keys;
      return true;
    };
    Stopwatch watch;
    if (!formats::ParseRegFileStreaming(std::move(bytes), count, error)) {
      std::fprintf(stderr, "registry.reg:%d: %s\n", error.line, error.message.c_str());
      return 1;
    }
    parse = watch.Elapsed();
  }
  const double parse_peak = PeakMb();

  Stopwatch load_watch;
  auto target = platform::sim::LoadOfflineMachineFolder(dir, error);
  if (!target) {
    std::fprintf(stderr, "corvane_bench_run: %s\n", error.c_str());
    return 1;
  }
  const Span load = load_watch.Elapsed();
  const double loaded_rss = CurrentMb(), loaded_heap = HeapMb(), load_peak = PeakMb();
  platform::sim::SimMachine& sim = *target->sim;
  platform::sim::ScratchDir program("corvane-bench-program");
  sim.files().Mount(sim.system().ProgramDirectory(), program.path());
  platform::Machine& m = sim.machine();

  Stopwatch walk_watch;
  WalkCount walk;
  BareWalk(m.registry, core::RootKey::LocalMachine, "", walk);
  BareWalk(m.registry, core::RootKey::Users, "", walk);
  const Span bare = walk_watch.Elapsed();

  // Once untimed, so that the baseline and the scan both find the host's
  // folders in its cache.
  uint64_t entries = 0;
  auto walk_drives = [&] {
    entries = 0;
    for (char letter = 'C'; letter <= 'Z'; ++letter)
      if (m.system.GetDriveType(letter) == platform::DriveType::Fixed)
        BareFileWalk(m.files, std::string(1, letter) + ":", entries);
  };
  walk_drives();
  Stopwatch file_watch;
  walk_drives();
  const Span bare_files = file_watch.Elapsed();

  core::ScanState state;
  core::NullProgress progress;
  regclean::ScanDriver driver(m, state, {});
  driver.set_save_selection(false);
  driver.SetAllSelected(only.empty());
  for (int n : only) driver.SetSelected(n, true);
  SectionTimer timer;
  Stopwatch scan_watch;
  driver.ScanNow(progress, &timer);
  const Span scan = scan_watch.Elapsed();
  const int problems = driver.contents().TotalCount();

  // Shortcut files the repair deletes are put back afterwards.
  std::vector<std::pair<std::string, std::vector<uint8_t>>> shortcuts;
  const auto& lnk = driver.contents().Section(8);
  for (int i = 0; i < lnk.Count(); ++i) {
    const std::string& path = lnk.Items(i).Content.KeyName;
    if (auto bytes = m.files.ReadFile(path)) shortcuts.emplace_back(path, std::move(*bytes));
  }
  regclean::RepairPipeline pipeline(m, state, driver.contents(), driver.outcomes(),
                                    driver.checks());
  Stopwatch repair_watch;
  const auto& backup = pipeline.Backup(true);
  const Span backup_time = repair_watch.Elapsed();
  pipeline.Repair(progress);
  const Span repair = repair_watch.Elapsed();
  for (const auto& [path, bytes] : shortcuts) m.files.WriteFile(path, bytes);
  uint64_t backup_bytes = 0;
  if (backup.ok)
    if (auto host = sim.files().ToHost(backup.file)) backup_bytes = fs::file_size(*host, ec);

  const double peak = PeakMb();
  std::printf("machine %s\n", dir.c_str());
  std::printf("  registry: %llu keys, %llu values; registry.reg %.1f MB (UTF-16)\n",
              static_cast<unsigned long long>(walk.keys),
              static_cast<unsigned long long>(walk.values), reg_mb);
  std::printf("load\n");
  Row(".reg reader (parse only)", parse,
      Format("%.1f MB/s wall, %.1f MB/s cpu", reg_mb / parse.wall, reg_mb / parse.cpu));
  Row("load machine folder", load,
      Format("%.1f MB/s wall, %.1f MB/s cpu (read, parse, build)", reg_mb / load.wall,
             reg_mb / load.cpu));
  std::printf("phases\n");
  Row("(1) bare walk", bare,
      Format("%.0f keys/s, %.0f values/s (cpu)", walk.keys / bare.cpu, walk.values / bare.cpu));
  Row("(1b) bare file walk", bare_files,
      std::to_string(entries) + " entries listed on the fixed drives");
  Row("(2) full scan", scan,
      Format("%.0f keys/s, %.0f values/s (cpu)", walk.keys / scan.cpu, walk.values / scan.cpu) +
          ", " + std::to_string(problems) + " problems");
  Row("(3) repair + backup", repair,
      Format("backup %.3f s cpu, %.1f MB", backup_time.cpu, backup_bytes / 1e6) + "; " +
          std::to_string(driver.outcomes().Count()) + " rows, " +
          std::to_string(pipeline.failed()) + " failed");
  std::printf("scan by section (wall)\n");
  for (int n = 1; n <= regclean::kSectionCount; ++n)
    std::printf("  %2d %-28s %8.3f s  %6d problems%s\n", n,
                std::string(regclean::SectionByNumber(n).caption).c_str(), timer.seconds(n),
                timer.count(n), driver.IsCheckBuilt(n) ? "" : "  (not built)");
  std::printf("memory\n");
  std::printf("  parse alone (%llu keys): peak RSS %.0f MB\n",
              static_cast<unsigned long long>(parsed_keys), parse_peak);
  std::printf(
      "  after load: heap %.0f MB (the registry tree), RSS %.0f MB; peak during load %.0f MB\n",
      loaded_heap, loaded_rss, load_peak);
  std::printf("  peak RSS of the run %.0f MB\n", peak);
  std::printf("ratios (cpu time; wall time in brackets)\n");
  Verdict("scan / bare walk", scan.cpu / bare.cpu, 2.0, true);
  std::printf("  %-40s %8.2f\n", "  (wall)", scan.wall / bare.wall);
  std::printf("  %-40s %8.2f\n", "scan / (bare walk + bare file walk)",
              scan.cpu / (bare.cpu + bare_files.cpu));
  std::printf("  %-40s %8.2f\n", "  (wall)", scan.wall / (bare.wall + bare_files.wall));
  const double shortcuts_wall = timer.seconds(8);
  std::printf("  %-40s %8.2f (wall)\n", "scan without section 8 / bare walk",
              (scan.wall - shortcuts_wall) / bare.wall);
  std::printf("  %-40s %8.2f (wall)\n", "section 8 / bare file walk",
              shortcuts_wall / bare_files.wall);
  Verdict("(repair + backup) / scan", repair.cpu / scan.cpu, 2.0, true);
  std::printf("  %-40s %8.2f\n", "  (wall)", repair.wall / scan.wall);
  Verdict("peak memory / registry.reg (UTF-16)", peak / reg_mb, 3.0, true);
  Verdict("peak memory / same text as UTF-8", peak / (reg_mb / 2), 3.0, true);
  Verdict(".reg reader MB/s (cpu)", reg_mb / parse.cpu, 50.0, false);
  std::printf("  %-40s %8.2f\n", "  (wall)", reg_mb / parse.wall);
  return 0;
}
