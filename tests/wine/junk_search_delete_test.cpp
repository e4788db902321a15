// The junk file remover on the live machine: a planted tree on C: searched
// through FindFirstFileExW and its junk moved to the Recycle Bin by the shell.
#include "platform/win32/win.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "junk/file_search.h"
#include "junk/junk_delete.h"
#include "junk/junk_patterns.h"
#include "junk/junk_results.h"
#include "wine/wine_test_env.h"

namespace corvane::junk {
namespace {

using wine_tests::Live;

// Plants junk-named and ordinary files in a fresh folder on C:, finds them with every junk pattern
// and sends them to the Recycle Bin. Search drives a FileSearch until it stops running, folding
// each event into a JunkResults. The ticked paths are compared with the planted junk, ignoring
// case and order. One file is then held open while RecycleFiles runs, so that file alone must
// fail. Last, DeleteManyToRecycleBin is tried directly on a wildcard and a missing path.
std::vector<uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

JunkResults Search(const std::string& location) {
  JunkResults results;
  FileSearch search(Live().files());
  // One true per entry of JunkPatterns, so every pattern goes into the mask criterion.
  const std::string masks = MaskCriterion(std::vector<bool>(JunkPatterns().size(), true));
  EXPECT_TRUE(search.Start({location, masks}, nullptr));
  // Events are applied in the order they arrive until the search reports it is no longer running.
  while (search.running())
    for (SearchEvent& e : search.WaitForEvents()) results.Apply(std::move(e));
  return results;
}

TEST(WineJunk, PlantedTreeIsSearchedAndItsJunkRecycled) {
  auto& files = Live().files();
  // A unique name keeps a rerun or a leftover folder from mixing into the results.
  const std::string root = "C:\\" + wine_tests::UniqueName("JunkTree");
  const std::vector<std::string> junk = {root + "\\a.tmp", root + "\\Deep\\Er\\report.BAK",
                                         root + "\\Deep\\~$letter.doc", root + "\\Deep\\chklist.ms",
                                         root + "\\Deep\\FILE0001._DD"};
  const std::vector<std::string> keep = {root + "\\notes.txt", root + "\\Deep\\letter.doc"};
  for (const auto& path : junk) {
    // The first path makes root, and the second needs Deep and Deep\Er. The keep files are written
    // after this loop, so their folders already exist.
    ASSERT_TRUE(files.CreateDirectory(platform::ExtractFileDir(path)).ok()) << path;
    ASSERT_TRUE(files.WriteFile(path, Bytes("junk!")).ok()) << path;
  }
  for (const auto& path : keep) ASSERT_TRUE(files.WriteFile(path, Bytes("keep")).ok()) << path;

  // Deep is named on its own as well as lying under root. The checks below (five paths, three
  // folders) show each file and folder is still counted once.
  JunkResults found = Search(root + "\\;" + root + "\\Deep\\");
  std::vector<std::string> paths = found.PathsOf(found.TickedRows());
  std::vector<std::string> expected = junk;
  // Lower-casing and sorting makes the comparison blind to the case and order the walk returns.
  auto folded = [](std::vector<std::string> v) {
    for (auto& s : v) std::transform(s.begin(), s.end(), s.begin(), ::tolower);
    std::sort(v.begin(), v.end());
    return v;
  };
  EXPECT_EQ(folded(paths), folded(expected));
  EXPECT_EQ(found.folder_count(), 3u);
  // Every junk file was written as "junk!", which is five bytes.
  for (const auto& row : found.rows()) EXPECT_EQ(row.file.size, 5u) << row.file.name;

  core::ScanState state{core::kJunkDeleting};
  core::NullProgress progress;
  // Filled by index, in step with paths, from the RecycleFiles callback.
  std::vector<std::string> status(paths.size());
  // One file is held open without sharing: the shell cannot take it.
  const std::string held = paths.front();
  // A share mode of 0 denies all sharing, so the shell cannot open or move this file while the
  // handle lives.
  HANDLE lock = CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  RecycleFiles(Live().machine(), paths, state, progress,
               [&](size_t i, DeleteState s) { status[i] = DeleteStateText(s); });
  // The handle is closed only after recycling, so the held file must still exist below.
  CloseHandle(lock);
  for (size_t i = 0; i < paths.size(); ++i) {
    const bool is_held = paths[i] == held;
    EXPECT_EQ(status[i], is_held ? kFailStatus : kDeletedStatus) << paths[i];
    EXPECT_EQ(files.Exists(paths[i]), is_held) << paths[i];
  }
  for (const auto& path : keep) EXPECT_TRUE(files.Exists(path)) << path;
  // A wildcard never reaches the shell, and a missing file is reported as such.
  const std::vector<std::string> odd = {root + "\\*.txt", root + "\\missing.tmp"};
  // Called directly, outside RecycleFiles, to see how each odd input is reported.
  const auto statuses = files.DeleteManyToRecycleBin(odd);
  ASSERT_EQ(statuses.size(), 2u);
  EXPECT_EQ(statuses[0].error, platform::kErrorInvalidParameter);
  EXPECT_TRUE(statuses[1].not_found());
  EXPECT_TRUE(files.Exists(keep.front()));
  auto bin = Live().machine().registry.OpenRead(core::RootKey::LocalMachine, kBitBucketKey);
  ASSERT_TRUE(bin);
  // With NukeOnDelete at 0, the bin keeps what is sent to it rather than erasing it.
  EXPECT_EQ(bin->ReadDword(kNukeOnDelete), 0u);
  // Removes the held file and the keep files along with the folders.
  wine_tests::RemoveTree(files, root);
}

}  // namespace
}  // namespace corvane::junk
