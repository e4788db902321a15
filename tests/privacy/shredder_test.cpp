/*
 * Tests the shredder on a simulated machine. ShredPath and ShredList overwrite each file with the
 * passes of the chosen level, delete it and remove the emptied folders. They return per-line
 * results, and ShredCompletionText turns those into the message for the user. The fixture shares
 * one TestMachine, ScanState and progress sink across calls, and flush recording on the simulated
 * file system captures each write so the passes can be counted. A sink that sets the shared state
 * stops a run between files, and ListRecycleFiles supplies the current user's Recycle Bin entries
 * to shred.
 */
#include "privacy/shredder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/defaults.h"
#include "regclean/test_machine.h"

namespace corvane::privacy {
namespace {

using Bytes = std::vector<uint8_t>;

// Stops the run once `after` files have been visited.
class StopAfter final : public core::ProgressSink {
 public:
  StopAfter(core::ScanState& state, int after) : state_(state), left_(after) {}
  // Called once per visited file. left_ counts down and the stop fires at zero; after that it goes
  // negative and never fires again.
  void Tick() override {
    if (--left_ == 0) state_.value = core::kStopRequested;
  }

 private:
  core::ScanState& state_;
  int left_;
};

class ShredderTest : public ::testing::Test {
 protected:
  // Quick is the default level unless a test asks for another.
  ShredLineResult Shred(const std::string& path, ShredLevel level = ShredLevel::Quick) {
    return ShredPath(tm.machine(), path, level, state, progress);
  }
  std::vector<ShredLineResult> ShredAll(const std::vector<std::string>& paths) {
    return ShredList(tm.machine(), paths, ShredLevel::Quick, state, progress);
  }
  std::vector<std::string> LeftPaths(const ShredLineResult& r) {
    std::vector<std::string> paths;
    for (const ShredLeftItem& item : r.left) paths.push_back(item.path);
    return paths;
  }
  platform::sim::SimFileSystem& files() { return tm.files(); }

  regclean::test::TestMachine tm;
  core::ScanState state;
  core::NullProgress progress;
};

// Each level writes as many passes as its caption promises, the last random.
TEST_F(ShredderTest, LevelsWriteThePassesTheirCaptionsPromise) {
  const ShredLevel levels[] = {ShredLevel::Quick, ShredLevel::Safe, ShredLevel::Thorough};
  for (ShredLevel level : levels) {
    const std::string_view caption = kShredLevelCaptions[static_cast<size_t>(level)];
    SCOPED_TRACE(caption);
    // The single character before " overwrite pass" is read as a digit, so this works only while
    // the promised count is 1 to 9.
    const size_t promised = caption[caption.find(" overwrite pass") - 1] - '0';
    // The file is planted again each round because the previous level deleted it. Recording again
    // keeps the flush count to this level's passes alone, as the size check below requires.
    files().PlantFile("C:\\Data\\secret.bin", std::string(64, 'x'));
    files().RecordFlushes();
    const ShredLineResult r = Shred("C:\\Data\\secret.bin", level);
    EXPECT_TRUE(r.complete());
    EXPECT_EQ(r.files_wiped, 1u);
    const auto& flushes = files().flushes();
    ASSERT_EQ(flushes.size(), promised);
    EXPECT_EQ(ShredPasses(level).back(), changes::WipePass::Random);
    // Over 64 bytes, a last flush that differs from both zeros and the original x's shows that a
    // random pass really wrote.
    EXPECT_NE(flushes.back().content, Bytes(64, 0x00));
    EXPECT_NE(flushes.back().content, Bytes(64, 'x'));
    EXPECT_FALSE(files().Exists("C:\\Data\\secret.bin"));
  }
  // Safe is DoD 5220.22-M: zeros, ones, then random.
  EXPECT_EQ(
      std::vector(ShredPasses(ShredLevel::Safe).begin(), ShredPasses(ShredLevel::Safe).end()),
      (std::vector{changes::WipePass::Zeros, changes::WipePass::Ones, changes::WipePass::Random}));
}

TEST_F(ShredderTest, FolderTreeIsWipedAndRemovedForGood) {
  files().PlantFile("C:\\Old\\a.txt", "one");
  files().PlantFile("C:\\Old\\Sub\\b.txt", "two");
  files().PlantFile("C:\\Old\\Sub\\Deeper\\c.txt", "three");
  files().RecordFlushes();
  const ShredLineResult r = Shred("C:\\Old");
  EXPECT_TRUE(r.complete());
  EXPECT_TRUE(r.is_folder);
  EXPECT_EQ(r.files_wiped, 3u);
  // The three folders removed are Old, Sub and Deeper.
  EXPECT_EQ(r.folders_removed, 3u);
  EXPECT_EQ(files().flushes().size(), 3u);  // every file overwritten, not just deleted
  EXPECT_FALSE(files().Exists("C:\\Old"));
  // Nothing is recycled, so the removal is permanent and not a move to the bin.
  EXPECT_TRUE(files().recycled().empty());
  EXPECT_EQ(ShredCompletionText(std::vector{r}), kShredSuccessText);
}

// What the walk may not wipe stays where it was, with the folders holding
// it, and is reported; nothing goes to the Recycle Bin.
TEST_F(ShredderTest, WhatCannotBeWipedStaysAndIsReported) {
  files().PlantFile("C:\\Old\\plain.txt", "wiped");
  files().PlantFile("C:\\Old\\Keep\\read-only.txt", "stays");
  files().SetAttributes("C:\\Old\\Keep\\read-only.txt", platform::kAttrReadOnly);  // word 1
  files().PlantFile("C:\\Old\\Keep\\locked.txt", "stays");
  files().LockFile("C:\\Old\\Keep\\locked.txt");
  files().PlantFile("C:\\Old\\Keep\\hidden-archive.txt", "stays");
  files().SetAttributes("C:\\Old\\Keep\\hidden-archive.txt",
                        platform::kAttrHidden | platform::kAttrArchive);  // word 34

  const ShredLineResult r = Shred("C:\\Old");
  // Keep and Old stay because they still hold the three skipped files.
  EXPECT_FALSE(r.complete());
  EXPECT_EQ(r.files_wiped, 1u);
  EXPECT_FALSE(files().Exists("C:\\Old\\plain.txt"));
  std::vector<std::string> left = LeftPaths(r);
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"C:\\Old\\Keep\\hidden-archive.txt",
                                            "C:\\Old\\Keep\\locked.txt",
                                            "C:\\Old\\Keep\\read-only.txt"}));
  // The lock is released so ReadFile can open the file. The unchanged contents show that no pass
  // ran on any skipped file.
  files().LockFile("C:\\Old\\Keep\\locked.txt", false);
  for (const std::string& path : left)
    EXPECT_EQ(*files().ReadFile(path), Bytes({'s', 't', 'a', 'y', 's'}));
  EXPECT_TRUE(files().recycled().empty());

  const std::string message = ShredCompletionText(std::vector{r});
  EXPECT_EQ(message.find(kShredSuccessText), std::string::npos);
  // rfind at position 0 checks that the message starts with the count header.
  EXPECT_EQ(message.rfind("3 items could not be shredded:", 0), 0u) << message;
  EXPECT_NE(message.find("C:\\Old\\Keep\\locked.txt (the file is in use)"), std::string::npos);
  // A file skipped for its attributes reports the attribute word in its reason.
  EXPECT_NE(message.find("C:\\Old\\Keep\\read-only.txt (left alone: attributes 1)"),
            std::string::npos);
}

TEST_F(ShredderTest, APathHoldingRecentIsLeftAlone) {
  files().PlantFile("C:\\Users\\Me\\RECENT\\a.lnk", "a");
  files().PlantFile("C:\\Users\\Me\\RECENT\\b.lnk", "b");
  files().RecordFlushes();
  // The path is given in lower case while the folder was planted as RECENT, so the check ignores
  // case. Both files are reported as left, and nothing is written.
  const ShredLineResult r = Shred("C:\\Users\\Me\\recent");
  EXPECT_EQ(r.files_wiped, 0u);
  EXPECT_TRUE(files().flushes().empty());
  EXPECT_EQ(r.left.size(), 2u);
  EXPECT_TRUE(files().Exists("C:\\Users\\Me\\RECENT\\a.lnk"));
  EXPECT_TRUE(files().Exists("C:\\Users\\Me\\RECENT\\b.lnk"));
  EXPECT_TRUE(files().recycled().empty());
}

TEST_F(ShredderTest, ListRunReportsMissingLinesButNotDuplicates) {
  files().PlantFile("C:\\Data\\a.txt", "a");
  const auto results =
      ShredAll({"C:\\Data\\a.txt", "c:\\data\\A.TXT", "C:\\Data\\never-there.txt"});
  ASSERT_EQ(results.size(), 2u);  // the second line named what the first shredded
  EXPECT_TRUE(results[0].complete());
  EXPECT_FALSE(results[1].found);
  // One failure takes the singular "item" and a blank line before the list.
  EXPECT_EQ(ShredCompletionText(results),
            "1 item could not be shredded:\r\n\r\nC:\\Data\\never-there.txt (not found)");
  EXPECT_EQ(ShredCompletionText(std::vector{results[0]}), kShredSuccessText);
}

TEST_F(ShredderTest, StopEndsTheRunBetweenFiles) {
  for (const char* name : {"a", "b", "c"}) files().PlantFile(std::string("C:\\Old\\") + name, "x");
  files().PlantFile("C:\\Later.txt", "x");
  // The stop is requested on the first tick, after one file has been visited.
  StopAfter stop(state, 1);
  const auto results = ShredList(tm.machine(), std::vector<std::string>{"C:\\Old", "C:\\Later.txt"},
                                 ShredLevel::Quick, state, stop);
  ASSERT_EQ(results.size(), 2u);
  // One of Old's three files is wiped and two remain. C:\Later.txt is never reached, and the
  // message says so.
  EXPECT_EQ(results[0].files_wiped, 1u);
  EXPECT_TRUE(results[0].stopped);
  EXPECT_EQ(files().List("C:\\Old").size(), 2u);
  EXPECT_TRUE(files().Exists("C:\\Later.txt"));
  const std::string message = ShredCompletionText(results);
  EXPECT_EQ(message.rfind("Shredding was stopped.", 0), 0u) << message;
  EXPECT_NE(message.find("C:\\Later.txt (not reached)"), std::string::npos);
}

TEST_F(ShredderTest, RecycleFilesAreListedFromTheUsersBinFolder) {
  // The simulated bin: numbered folders with their ".info" records.
  files().PlantFile("C:\\Data\\gone.txt", "x");
  // The simulated bin puts the deleted file at the bin root as "1" with a "1.info" record. The
  // desktop.ini and info2 planted next to them are not listed.
  ASSERT_TRUE(files().DeleteToRecycleBin("C:\\Data\\gone.txt").ok());
  files().PlantFile("C:\\$Recycle.Bin\\desktop.ini", "");
  files().PlantFile("C:\\$Recycle.Bin\\info2", "");
  EXPECT_EQ(ListRecycleFiles(tm.machine()),
            (std::vector<std::string>{"C:\\$Recycle.Bin\\1", "C:\\$Recycle.Bin\\1.info"}));
  const auto results = ShredAll(ListRecycleFiles(tm.machine()));
  EXPECT_EQ(ShredCompletionText(results), kShredSuccessText);
  EXPECT_TRUE(files().recycled().empty());

  // Windows keeps a folder per user; only the user's own is listed.
  const std::string mine = std::string("C:\\$Recycle.Bin\\") + platform::sim::kDefaultUserSid;
  // The user's folder is named after kDefaultUserSid. Its DESKTOP.INI is not listed, nor is the
  // other SID's file, and only the two $-prefixed entries come back.
  files().PlantFile(mine + "\\$RAB12.txt", "x");
  files().PlantFile(mine + "\\$IAB12.txt", "x");
  files().PlantFile(mine + "\\DESKTOP.INI", "");
  files().PlantFile("C:\\$Recycle.Bin\\S-1-5-21-1-2-3-500\\$RXY.txt", "other user's");
  auto listed = ListRecycleFiles(tm.machine());
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{mine + "\\$IAB12.txt", mine + "\\$RAB12.txt"}));
}

}  // namespace
}  // namespace corvane::privacy
