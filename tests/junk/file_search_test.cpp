/*
 * Exercises WalkForJunk, the walk that reports its progress as begin, folder, match, unreadable,
 * abort and finish events through a callback, and FileSearch, which runs a walk on its own thread
 * and hands the events out in batches. Every test plants files and folders in TestMachine's
 * simulated file system, and ToHost maps a simulated path to a host path so real symlinks can be
 * made inside it. Describe turns an event list into text, so a whole sequence is compared in one
 * assertion. The walk takes a stop flag it polls and ends with "abort" then "finish" when the flag
 * is set.
 */
#include "junk/file_search.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "regclean/test_machine.h"

namespace corvane::junk {
namespace {

using regclean::test::TestMachine;

// The events of a walk written as text, one per event: "begin",
// "folder C:\x\", "match C:\x\a.tmp", "unreadable C:\x\", "abort", "finish".
std::vector<std::string> Describe(const std::vector<SearchEvent>& events) {
  // FolderChange and Unreadable events dereference e.folder, so those events must carry a folder
  // pointer; a Match is shown by its full path.
  std::vector<std::string> out;
  for (const SearchEvent& e : events) {
    switch (e.kind) {
      case SearchEventKind::Begin:
        out.push_back("begin");
        break;
      case SearchEventKind::FolderChange:
        out.push_back("folder " + *e.folder);
        break;
      case SearchEventKind::Match:
        out.push_back("match " + e.file.Path());
        break;
      case SearchEventKind::Unreadable:
        out.push_back("unreadable " + *e.folder);
        break;
      case SearchEventKind::Abort:
        out.push_back("abort");
        break;
      case SearchEventKind::Finish:
        out.push_back("finish");
        break;
    }
  }
  return out;
}

// Fixture whose Walk runs the walk on the calling thread and returns the events in the order the
// callback saw them.
class FileSearchTest : public ::testing::Test {
 protected:
  std::vector<SearchEvent> Walk(const std::string& locations, const std::string& masks) {
    std::vector<SearchEvent> events;
    // The flag is never set here, so every walk through this helper runs to its finish event.
    std::atomic<bool> stop{false};
    WalkForJunk(tm.files(), {locations, masks}, stop,
                [&](SearchEvent&& e) { events.push_back(std::move(e)); });
    return events;
  }

  // A fresh simulated machine for each test, so planted files do not carry over.
  TestMachine tm;
};

// keep.txt matches no mask and C:\Other lies outside the location, so neither appears; the
// location given without a trailing backslash is still reported with one.
TEST_F(FileSearchTest, EventsComeInWalkOrder) {
  tm.files().PlantFile("C:\\Junk\\a.tmp", "12345");
  tm.files().PlantFile("C:\\Junk\\keep.txt");
  tm.files().PlantFile("C:\\Junk\\Deep\\b.BAK");
  // The mask list repeats "chklist.*" and "*.bak" also exists, yet the expected list holds this
  // file once.
  tm.files().PlantFile("C:\\Junk\\Deep\\chklist.ms");  // caught by two patterns
  tm.files().PlantFile("C:\\Other\\c.tmp");
  tm.files().SetWriteTime("C:\\Junk\\a.tmp", {2024, 3, 5, 10, 20, 30});

  const auto events = Walk("C:\\Junk", "*.tmp; *.bak; chklist.*; chklist.*; ");
  EXPECT_EQ(Describe(events), (std::vector<std::string>{
                                  "begin",
                                  "folder C:\\Junk\\",
                                  "match C:\\Junk\\a.tmp",
                                  "folder C:\\Junk\\Deep\\",
                                  "match C:\\Junk\\Deep\\b.BAK",
                                  "match C:\\Junk\\Deep\\chklist.ms",
                                  "finish",
                              }));
  // A match carries the size and time even where the walk lists briefly.
  const FoundFile& a = events[2].file;
  // Five bytes, the length of the content "12345" planted above.
  EXPECT_EQ(a.size, 5u);
  // The write time set on the file comes back through the match unchanged.
  EXPECT_EQ(a.modified.ToIsoText(), "2024-03-05 10:20:30");
  EXPECT_FALSE(a.is_folder);
}

// A folder whose name matches a mask is reported as a match first and is still descended into, so
// files inside it are found too.
TEST_F(FileSearchTest, FoldersMatchingAMaskAreListedAndSearched) {
  tm.files().PlantFile("C:\\Data\\save.old\\inner.tmp");
  EXPECT_EQ(Describe(Walk("C:\\Data\\", "*.old;*.tmp")),
            (std::vector<std::string>{"begin", "folder C:\\Data\\", "match C:\\Data\\save.old",
                                      "folder C:\\Data\\save.old\\",
                                      "match C:\\Data\\save.old\\inner.tmp", "finish"}));
  // Index 2 is the match that follows the begin and folder events; it must be flagged as a folder.
  EXPECT_TRUE(Walk("C:\\Data\\", "*.old")[2].file.is_folder);
}

TEST_F(FileSearchTest, LocationsInsideAnotherOrRepeatedAreSearchedOnce) {
  EXPECT_EQ(SearchRoots("C:\\Data\\;C:\\;c:\\data;D:\\X;"),
            (std::vector<std::string>{"C:\\", "D:\\X\\"}));
  tm.files().PlantFile("C:\\Data\\a.tmp");
  int matches = 0;
  // Walking the overlapping locations must find the one planted file exactly once.
  for (const auto& e : Walk("C:\\Data\\;C:\\;C:\\Data\\", "*.tmp;"))
    matches += e.kind == SearchEventKind::Match;
  EXPECT_EQ(matches, 1);
}

// "link" points at a folder holding a matching file and "loop" points back at the walked folder;
// neither is entered, so there is no match and no endless recursion.
TEST_F(FileSearchTest, LinksAndJunctionsAreNotFollowed) {
  tm.files().PlantFile("C:\\Target\\far.tmp");
  tm.files().CreateDirectory("C:\\Walk");
  const auto walk = *tm.files().ToHost("C:\\Walk");
  std::filesystem::create_directory_symlink(*tm.files().ToHost("C:\\Target"), walk / "link");
  std::filesystem::create_directory_symlink(walk, walk / "loop");
  const auto events = Describe(Walk("C:\\Walk\\", "*.tmp"));
  EXPECT_EQ(events, (std::vector<std::string>{"begin", "folder C:\\Walk\\", "finish"}));
}

// A folder that cannot be read and a location that does not exist both get a folder event followed
// by an unreadable event, and the walk goes on to the next sibling and the next location.
TEST_F(FileSearchTest, UnreadableFolderIsReportedAndTheWalkGoesOn) {
  tm.files().PlantFile("C:\\A\\Locked\\x.tmp");
  tm.files().PlantFile("C:\\A\\Open\\y.tmp");
  tm.files().DenyAccess("C:\\A\\Locked");
  EXPECT_EQ(Describe(Walk("C:\\A\\;C:\\Missing\\", "*.tmp")),
            (std::vector<std::string>{"begin", "folder C:\\A\\", "folder C:\\A\\Locked\\",
                                      "unreadable C:\\A\\Locked\\", "folder C:\\A\\Open\\",
                                      "match C:\\A\\Open\\y.tmp", "folder C:\\Missing\\",
                                      "unreadable C:\\Missing\\", "finish"}));
}

// The file is moved to the recycle bin before the walk, and walking the whole drive must not
// report it as a match.
TEST_F(FileSearchTest, RecycleBinIsNotSearched) {
  tm.files().PlantFile("C:\\Temp\\a.tmp");
  ASSERT_TRUE(tm.files().DeleteToRecycleBin("C:\\Temp\\a.tmp").ok());
  for (const auto& e : Walk("C:\\", "*.tmp"))
    EXPECT_NE(e.kind, SearchEventKind::Match) << e.file.Path();
}

// Fifty files and a subfolder give the walk plenty left to do when the stop flag is set from the
// callback on the first folder event.
TEST_F(FileSearchTest, StopEndsTheWalkInsideAFolder) {
  for (int i = 0; i < 50; ++i) tm.files().PlantFile("C:\\Big\\f" + std::to_string(i) + ".tmp");
  tm.files().PlantFile("C:\\Big\\Sub\\later.tmp");
  std::vector<SearchEvent> events;
  std::atomic<bool> stop{false};
  int listed = 0;
  WalkForJunk(tm.files(), {"C:\\Big", "*.tmp"}, stop, [&](SearchEvent&& e) {
    // The counter makes the flag be set only once, on the first folder change; the walk then ends
    // at once with abort and finish and no match.
    if (e.kind == SearchEventKind::FolderChange && ++listed == 1) stop = true;
    events.push_back(std::move(e));
  });
  EXPECT_EQ(Describe(events),
            (std::vector<std::string>{"begin", "folder C:\\Big\\", "abort", "finish"}));
}

// Two thousand files spread over seven subfolders; the wake callback passed to Start counts how
// often the search signals new events.
TEST_F(FileSearchTest, ThreadedSearchDeliversEveryEventInBatches) {
  for (int i = 0; i < 2000; ++i)
    tm.files().PlantFile("C:\\Many\\D" + std::to_string(i % 7) + "\\f" + std::to_string(i) +
                         ".tmp");
  FileSearch search(tm.files());
  std::atomic<int> wakes{0};
  ASSERT_TRUE(search.Start({"C:\\Many", "*.tmp"}, [&] { ++wakes; }));
  // A second Start while the first search runs is refused.
  EXPECT_FALSE(search.Start({"C:\\Many", "*.tmp"}, nullptr));  // one at a time
  std::vector<SearchEvent> all;
  // Drains events in batches for as long as the search reports that it is running.
  while (search.running())
    for (auto& e : search.WaitForEvents()) all.push_back(std::move(e));
  // Join waits for the search thread to end before the collected events are checked.
  search.Join();
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.front().kind, SearchEventKind::Begin);
  EXPECT_EQ(all.back().kind, SearchEventKind::Finish);
  EXPECT_EQ(std::count_if(all.begin(), all.end(),
                          [](const auto& e) { return e.kind == SearchEventKind::Match; }),
            2000);
  // At least one wake, and fewer wakes than events, show that events are delivered in groups.
  EXPECT_GE(wakes.load(), 1);
  EXPECT_LT(wakes.load(), 2000);  // batched, not one call per event
}

// Abort right after Start must still yield Abort and Finish as the last two events, whatever point
// the walk had reached.
TEST_F(FileSearchTest, ThreadedAbortEndsWithAbortAndFinish) {
  for (int i = 0; i < 300; ++i) tm.files().PlantFile("C:\\Tree\\D" + std::to_string(i) + "\\f.tmp");
  FileSearch search(tm.files());
  ASSERT_TRUE(search.Start({"C:\\Tree", "*.tmp"}, nullptr));
  search.Abort();
  std::vector<SearchEvent> all;
  while (search.running())
    for (auto& e : search.WaitForEvents()) all.push_back(std::move(e));
  ASSERT_GE(all.size(), 2u);
  EXPECT_EQ(all[all.size() - 2].kind, SearchEventKind::Abort);
  EXPECT_EQ(all.back().kind, SearchEventKind::Finish);
}

}  // namespace
}  // namespace corvane::junk
