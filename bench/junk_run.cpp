// The junk file search on a host folder tree, for bench/junk: makes the tree,
// times the threaded search over it (and a bare walk of the same tree, the
// floor any search has to pay), and measures what a million found files cost.
//
//   corvane_junk_run make DIR FILES     a tree of FILES empty files, ~3% junk
//   corvane_junk_run search DIR         search DIR as drive C: with all 44 patterns
//   corvane_junk_run memory N           resident memory of N result rows
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "junk/file_search.h"
#include "junk/junk_patterns.h"
#include "junk/junk_results.h"
#include "platform/sim/sim_file_system.h"

namespace {

using namespace corvane;
namespace fs = std::filesystem;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return 0;
}

// Names a junk pattern catches, one per pattern, and ordinary ones.
const char* const kJunkNames[] = {
    "x.swp",       "x.$$$",        "x.~doc",      "x.___",        "x.^",         "x.tmp",
    "x.temp",      "x.---",        "~$x.docx",    "x.ht~",        "x.db$",       "x.nch",
    "x.pch",       "x.ncb",        "x.ilk",       "x.exp",        "x.ilc",       "x.ild",
    "x.ils",       "x.ilf",        "x.tds",       "iebak.dat",    "ffastun.ffl", "chklist.ms",
    "x.sik",       "x.gid",        "x.fts",       "x.ftg",        "x.err",       "x.dmp",
    "x.chk",       "file0001._dd", "x.diz",       "x.prv",        "x.old",       "x.bak",
    "x.nu3",       "system.1st",   "suhdlog.dat", "modemdet.txt", "twain32.mtx", "thumbs.db",
    "mscreate.dir"};
const char* const kPlainExtensions[] = {".dll",  ".exe", ".txt", ".png", ".xml",  ".js",
                                        ".html", ".ini", ".cpp", ".h",   ".json", ".css"};

int Make(const fs::path& root, long files) {
  long made = 0, folder_no = 0;
  std::function<void(const fs::path&, int)> fill = [&](const fs::path& dir, int depth) {
    fs::create_directories(dir);
    for (int i = 0; i < 40 && made < files; ++i, ++made) {
      std::string name;
      if (made % 33 == 0) {
        const std::string junk = kJunkNames[(made / 33) % (sizeof kJunkNames / sizeof *kJunkNames)];
        // The fixed names keep their name; the others get a unique stem.
        name = junk[0] == 'x' ? "f" + std::to_string(made) + junk.substr(1) : junk;
      } else {
        name = "file" + std::to_string(made) + kPlainExtensions[made % 12];
      }
      std::ofstream(dir / name);
    }
    if (depth < 4)
      for (int k = 0; k < 6 && made < files; ++k)
        fill(dir / ("dir" + std::to_string(++folder_no)), depth + 1);
  };
  while (made < files) fill(root / ("top" + std::to_string(++folder_no)), 0);
  std::printf("made %ld files in %ld folders under %s\n", made, folder_no, root.c_str());
  return 0;
}

size_t BareWalk(platform::FileSystem& files, const std::string& dir) {
  size_t entries = 0;
  std::vector<std::string> subs;
  files.ForEachEntryBrief(dir, [&](const platform::DirEntry& e) {
    ++entries;
    if (e.is_directory() && !(e.attributes & platform::kAttrReparsePoint))
      subs.push_back(dir + e.name + "\\");
    return true;
  });
  for (const auto& s : subs) entries += BareWalk(files, s);
  return entries;
}

int Search(const fs::path& root) {
  platform::sim::SimFileSystem files;
  files.MountDrive('C', root);
  std::string masks;
  for (const auto& p : junk::JunkPatterns()) masks += std::string(p.mask) + "; ";

  auto t0 = std::chrono::steady_clock::now();
  const size_t entries = BareWalk(files, "C:\\");
  const double bare = Seconds(t0);

  t0 = std::chrono::steady_clock::now();
  junk::JunkResults results;
  junk::FileSearch search(files);
  search.Start({"C:\\", masks}, nullptr);
  while (search.running())
    for (auto& e : search.WaitForEvents()) results.Apply(std::move(e));
  const double searched = Seconds(t0);
  std::printf("entries %zu  bare walk %.3f s\n", entries, bare);
  std::printf("search: %zu folders, %zu matches, %.3f s\n", results.folder_count(),
              results.rows().size(), searched);
  return 0;
}

int Memory(long rows) {
  const long before = ResidentKb();
  junk::JunkResults results;
  std::shared_ptr<const std::string> folder;
  for (long i = 0; i < rows; ++i) {
    if (i % 30 == 0)
      folder = std::make_shared<const std::string>("C:\\Users\\someone\\AppData\\Local\\Temp\\d" +
                                                   std::to_string(i / 30) + "\\");
    junk::SearchEvent e{junk::SearchEventKind::Match, folder, {}};
    e.file = {folder, "~DF" + std::to_string(i) + ".tmp", false, 4096u, {}};
    results.Apply(std::move(e));
  }
  std::printf("%ld result rows: %.1f MB resident (%.0f bytes a row)\n", rows,
              (ResidentKb() - before) / 1024.0, (ResidentKb() - before) * 1024.0 / rows);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "make" && argc == 4) return Make(argv[2], std::atol(argv[3]));
  if (mode == "search" && argc == 3) return Search(argv[2]);
  if (mode == "memory" && argc == 3) return Memory(std::atol(argv[2]));
  std::fprintf(stderr, "usage: corvane_junk_run make DIR FILES | search DIR | memory N\n");
  return 2;
}
