/*
 * Tests JunkResults, which turns search events into table rows with per-column text, sort order,
 * tick marks, totals and a finish line, along with the criterion strings built from locations and
 * ticked patterns and DriveTree's listing of fixed drives and their subfolders. Rows are fed in
 * through Apply, one event at a time, just as a search delivers them. Match builds a match event
 * for a file in C:\T\, so every row's path starts with that folder.
 */
#include "junk/junk_results.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "app/shared_functions.h"
#include "junk/drive_tree.h"
#include "junk/junk_patterns.h"
#include "regclean/test_machine.h"

namespace corvane::junk {
namespace {

SearchEvent Match(std::string name, uint64_t size, core::DateTime modified,
                  bool is_folder = false) {
  // One shared folder string for all events, as a walk shares one folder pointer among the matches
  // it finds there.
  static const auto folder = std::make_shared<const std::string>("C:\\T\\");
  // Fields in order: event kind, folder, then the found file as folder, name, folder flag, size
  // and write time.
  return {SearchEventKind::Match, folder, {folder, std::move(name), is_folder, size, modified}};
}

// Sorts row indexes with the results' own Less for the column; stable_sort keeps rows that compare
// equal in the order they arrived.
std::vector<std::string> SortedNames(const JunkResults& r, int column) {
  std::vector<size_t> order(r.rows().size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return r.Less(column, a, b); });
  std::vector<std::string> names;
  for (size_t i : order) names.push_back(r.rows()[i].file.name);
  return names;
}

TEST(JunkResultsTest, SizeAndModifiedSortByValue) {
  JunkResults r;
  r.Apply({SearchEventKind::Begin, nullptr, {}});
  r.Apply(Match("ten.tmp", 10 * 1024, {2024, 1, 2, 9, 0, 0}));
  r.Apply(Match("nine.tmp", 9 * 1024, {2023, 12, 31, 23, 0, 0}));
  r.Apply(Match("Big.tmp", 3u << 20, {2024, 1, 2, 10, 0, 0}));
  r.Apply(Match("dir.old", 0, {2022, 5, 5, 0, 0, 0}, true));
  // Row 1 is nine.tmp, 9 x 1024 bytes, shown with one decimal.
  EXPECT_EQ(r.Text(1, JunkResults::kSize), "9.0 KB");
  // A folder row shows "Folder" in place of a size, and it sorts before every file by size.
  EXPECT_EQ(r.Text(3, JunkResults::kSize), "Folder");
  EXPECT_EQ(r.Text(0, JunkResults::kModified), "2024-01-02 09:00:00");
  EXPECT_EQ(SortedNames(r, JunkResults::kSize),
            (std::vector<std::string>{"dir.old", "nine.tmp", "ten.tmp", "Big.tmp"}));
  EXPECT_EQ(SortedNames(r, JunkResults::kModified),
            (std::vector<std::string>{"dir.old", "nine.tmp", "ten.tmp", "Big.tmp"}));
  EXPECT_EQ(SortedNames(r, JunkResults::kName),
            (std::vector<std::string>{"Big.tmp", "dir.old", "nine.tmp", "ten.tmp"}));
}

TEST(JunkResultsTest, FinishLineCountsFoldersAndFiles) {
  JunkResults r;
  r.Apply({SearchEventKind::Begin, nullptr, {}});
  auto folder = std::make_shared<const std::string>("C:\\T\\");
  r.Apply({SearchEventKind::FolderChange, folder, {}});
  r.Apply({SearchEventKind::FolderChange, folder, {}});
  r.Apply(Match("a.tmp", 1, {}));
  r.Apply({SearchEventKind::Finish, nullptr, {}});
  // Both folder events name the same folder, yet the line counts 2, so each folder event adds one;
  // 1234 ms is shown as 1.234 seconds.
  EXPECT_EQ(r.FinishText(1234), "2 folder(s) searched and 1 file(s) found - 1.234 second(s)");
  r.Apply({SearchEventKind::Abort, nullptr, {}});
  // After an Abort the same counts get a "Search cancelled" prefix, and 50 ms is shown as 0.050
  // seconds.
  EXPECT_EQ(r.FinishText(50),
            "Search cancelled - 2 folder(s) searched and 1 file(s) found - 0.050 second(s)");
}

TEST(JunkResultsTest, TotalSizeOfWhatWasFound) {
  JunkResults r;
  EXPECT_EQ(r.TotalText(), "Total size of the 0 files found: " + app::FormatSize(0));
  r.Apply(Match("a.tmp", 1024, {}));
  r.Apply(Match("dir.old", 4096, {}, true));  // a folder's own entry adds nothing
  r.Apply(Match("b.tmp", 512 * 1024, {}));
  // The folder's 4096 is left out: 1024 + 512 x 1024 = 513 x 1024.
  EXPECT_EQ(r.total_bytes(), 513u * 1024);
  EXPECT_EQ(r.TotalText(), "Total size of the 2 files found: " + app::FormatSize(513 * 1024));
  // Unticking b.tmp leaves only a.tmp's 1024 bytes in the ticked part, shown in brackets after the
  // total.
  r.row(2).ticked = false;
  EXPECT_EQ(r.TotalText(), "Total size of the 2 files found: " + app::FormatSize(513 * 1024) +
                               " (1 ticked: " + app::FormatSize(1024) + ")");
}

TEST(JunkResultsTest, OnlyTickedRowsAreDeleted) {
  JunkResults r;
  r.Apply(Match("a.tmp", 1, {}));
  r.Apply(Match("b.tmp", 1, {}));
  r.Apply(Match("c.tmp", 1, {}));
  r.row(1).ticked = false;
  // Indexes of ticked rows come back in row order, and PathsOf joins each row's folder and name.
  EXPECT_EQ(r.TickedRows(), (std::vector<size_t>{0, 2}));
  EXPECT_EQ(r.PathsOf(r.TickedRows()), (std::vector<std::string>{"C:\\T\\a.tmp", "C:\\T\\c.tmp"}));
}

TEST(JunkResultsTest, CriteriaFollowTheTicks) {
  // Every location is followed by a ";", the last one included.
  EXPECT_EQ(LocationCriterion({"C:\\", "E:\\Data\\"}), "C:\\;E:\\Data\\;");
  std::vector<bool> ticked(JunkPatterns().size(), true);
  const size_t bak = 36;
  ASSERT_EQ(JunkPatterns()[bak].mask, "*.bak");
  ticked[bak] = false;
  const std::string masks = MaskCriterion(ticked);
  EXPECT_EQ(masks.find("*.bak"), std::string::npos);
  EXPECT_EQ(masks.rfind("*.swp; *.$$$; *.~*; ", 0), 0u);
  // 44 patterns with one unticked leave 43 masks, each followed by "; ", so 43 semicolons, and the
  // kept masks stay in list order.
  EXPECT_EQ(std::count(masks.begin(), masks.end(), ';'), 43);
}

TEST(DriveTreeTest, OnlyFixedDrivesAndPlainSubfolders) {
  regclean::test::TestMachine tm;  // C: fixed, D: CD-ROM, E: removable
  const auto drives = FixedDrives(tm.sim().system());
  // Of C:, D: and E:, only the fixed drive C: is listed.
  ASSERT_EQ(drives.size(), 1u);
  EXPECT_EQ(drives[0].Path, "C:\\");
  tm.files().CreateDirectory("C:\\Plain");
  tm.files().CreateDirectory("C:\\Hidden");
  tm.files().SetAttributes("C:\\Hidden", platform::kAttrHidden);
  tm.files().PlantFile("C:\\file.txt");
  std::vector<std::string> paths;
  for (const auto& f : SubfoldersOf(tm.files(), drives[0])) paths.push_back(f.Path);
  // The hidden folder and the plain file are left out; Program Files and Windows already exist on
  // the test machine.
  EXPECT_EQ(paths,
            (std::vector<std::string>{"C:\\Plain\\", "C:\\Program Files\\", "C:\\Windows\\"}));
}

}  // namespace
}  // namespace corvane::junk
