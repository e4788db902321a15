/*
 * Tests RecycleFiles, which moves the listed paths to the simulated recycle bin in batches,
 * reports a DeleteState for each index through a callback, and stops between batches once the
 * shared ScanState is set to cancelled. During a run it sets the NukeOnDelete registry value under
 * the bit-bucket key to 0 when that value is missing or 1, writes a backup of that change first,
 * and returns what happened in a RecycleRun. The fixture's Delete helper turns the states into
 * text and leaves "" for any path the run never reached.
 */
#include "junk/junk_delete.h"

#include <gtest/gtest.h>

#include <optional>

#include "regclean/test_machine.h"

namespace corvane::junk {
namespace {

using regclean::test::TestMachine;

class JunkDeleteTest : public ::testing::Test {
 protected:
  // Deletes paths and returns each one's status ("" for a file not reached).
  std::vector<std::string> Delete(const std::vector<std::string>& paths,
                                  core::ProgressSink& progress, size_t batch = kRecycleBatch) {
    // Sized to the path list up front, so every index the callback never reports stays an empty
    // string.
    std::vector<std::string> status(paths.size());
    RecycleFiles(
        tm.machine(), paths, state, progress,
        [&](size_t i, DeleteState s) { status[i] = DeleteStateText(s); }, batch);
    return status;
  }
  // Same run with a progress sink that does nothing.
  std::vector<std::string> Delete(const std::vector<std::string>& paths) {
    return Delete(paths, none_);
  }
  // Gives nullopt when the bit-bucket key or its NukeOnDelete value is absent, so a test can tell
  // that the run created the value.
  std::optional<core::RawValue> Nuke() {
    auto key = tm.machine().registry.OpenRead(core::RootKey::LocalMachine, kBitBucketKey);
    return key ? key->Read(kNukeOnDelete) : std::nullopt;
  }

  TestMachine tm;
  // The run starts in the deleting state; a progress sink that sets kRepairCancelled makes it stop
  // between batches.
  core::ScanState state{core::kJunkDeleting};
  core::NullProgress none_;
};

// A locked file and a path that does not exist both fail while the others go to the bin; the bin
// keeps the order in which the paths were listed.
TEST_F(JunkDeleteTest, LockedFileFailsAndTheRestGoToTheRecycleBin) {
  tm.files().PlantFile("C:\\T\\a.tmp", "a");
  tm.files().PlantFile("C:\\T\\busy.tmp", "b");
  tm.files().PlantFile("C:\\T\\c.bak", "c");
  tm.files().LockFile("C:\\T\\busy.tmp");
  const std::vector<std::string> paths = {"C:\\T\\a.tmp", "C:\\T\\busy.tmp", "C:\\T\\c.bak",
                                          "C:\\T\\gone.tmp"};
  EXPECT_EQ(Delete(paths), (std::vector<std::string>{"Deleted", "Fail", "Deleted", "Fail"}));
  // Batch size 1 puts the drive root in a batch of its own, and it still fails.
  EXPECT_EQ(Delete({"C:\\T\\busy.tmp", "C:\\"}, none_, 1),
            (std::vector<std::string>{"Fail", "Fail"}));  // a drive's root is refused
  EXPECT_TRUE(tm.files().Exists("C:\\T\\busy.tmp"));
  const auto bin = tm.files().recycled();
  ASSERT_EQ(bin.size(), 2u);
  EXPECT_EQ(bin[0].original, "C:\\T\\a.tmp");
  EXPECT_EQ(bin[1].original, "C:\\T\\c.bak");

  // What went to the bin comes back.
  ASSERT_TRUE(tm.files().RestoreRecycled(bin[0].stored).ok());
  EXPECT_EQ(tm.files().ReadFile("C:\\T\\a.tmp"), std::vector<uint8_t>{'a'});
  EXPECT_EQ(tm.files().recycled().size(), 1u);
  ASSERT_TRUE(tm.files().EmptyRecycleBin().ok());
  EXPECT_TRUE(tm.files().recycled().empty());
}

// Cancels (as the progress window's Cancel does) when the second batch shows.
class CancelAtSecond final : public core::ProgressSink {
 public:
  // Holds the fixture's state by reference, so setting it here is what the running RecycleFiles
  // sees.
  explicit CancelAtSecond(core::ScanState& state) : state_(state) {}
  void Current(std::string_view) override {
    // Current is reached once per batch, so the second call sets cancel while the second batch is
    // underway; that batch still completes.
    if (++seen_ == 2) state_.value = core::kRepairCancelled;
  }

 private:
  core::ScanState& state_;
  // Counts calls to Current.
  int seen_ = 0;
};

// Seven paths in batches of 2 split as {0,1}, {2,3}, {4,5}, {6}; cancel arrives with the second
// batch, so four are deleted and paths 4 to 6 stay on disk with no status.
TEST_F(JunkDeleteTest, CancelStopsAfterTheCurrentBatch) {
  std::vector<std::string> paths;
  for (int i = 0; i < 7; ++i) {
    paths.push_back("C:\\T\\f" + std::to_string(i) + ".tmp");
    tm.files().PlantFile(paths.back());
  }
  CancelAtSecond cancel(state);
  EXPECT_EQ(Delete(paths, cancel, 2),
            (std::vector<std::string>{"Deleted", "Deleted", "Deleted", "Deleted", "", "", ""}));
  for (size_t i = 4; i < paths.size(); ++i) EXPECT_TRUE(tm.files().Exists(paths[i])) << i;
}

TEST_F(JunkDeleteTest, NukeOnDeleteIsTurnedOffOnlyWhenMissingOrOne) {
  struct Case {
    std::optional<uint32_t> before;
    uint32_t after;
  };
  // The value is set to 0 when it was missing or 1 and left alone otherwise: missing becomes 0, 1
  // becomes 0, 0 stays 0 and 2 stays 2.
  for (const Case& c : {Case{std::nullopt, 0}, Case{1, 0}, Case{0, 0}, Case{2, 2}}) {
    // Removing the whole key first gives each case a clean start, so the missing case really has
    // no value.
    tm.machine().registry.DeleteKeyTree(core::RootKey::LocalMachine, kBitBucketKey);
    if (c.before)
      tm.Key(core::RootKey::LocalMachine, std::string(kBitBucketKey))
          .Dword(std::string(kNukeOnDelete), *c.before);
    tm.files().PlantFile("C:\\T\\x.tmp");
    EXPECT_EQ(Delete({"C:\\T\\x.tmp"}), std::vector<std::string>{"Deleted"});
    // 99 stands for the missing case in the failure label.
    ASSERT_TRUE(Nuke()) << (c.before ? *c.before : 99);
    EXPECT_EQ(*Nuke(), core::RawValue::Dword(c.after)) << (c.before ? *c.before : 99);
  }
  // One file went to the bin in each of the four cases.
  EXPECT_EQ(tm.files().recycled().size(), 4u);
}

// The setting is a registry change like any other: backed up first, so the
// Registry Backup window puts it back, and a failure is told, not dropped.
TEST_F(JunkDeleteTest, TheRecycleBinSettingIsBackedUpAndItsFailureReported) {
  // The value starts at 1, so the run must change it to 0 and back it up.
  tm.Key(core::RootKey::LocalMachine, std::string(kBitBucketKey))
      .Dword(std::string(kNukeOnDelete), 1);
  const auto before = tm.Snapshot();
  tm.files().PlantFile("C:\\T\\x.tmp");
  const std::vector<std::string> paths{"C:\\T\\x.tmp"};
  // The default batch size is used and the per-file states are ignored; only the returned
  // RecycleRun is checked.
  const RecycleRun run = RecycleFiles(tm.machine(), paths, state, none_, [](size_t, auto) {});
  EXPECT_EQ(run.count, 1u);
  EXPECT_TRUE(run.setting_error.empty()) << run.setting_error;
  ASSERT_FALSE(run.setting_backup.empty());
  EXPECT_EQ(*Nuke(), core::RawValue::Dword(0));
  // Importing the backup file must make the registry equal to the snapshot taken before the run.
  tm.Import(*tm.files().ReadFile(run.setting_backup));
  EXPECT_EQ(tm.Snapshot(), before);

  // With the value locked, the write fails and the run must say so in setting_error.
  tm.registry().LockValue(core::RootKey::LocalMachine, kBitBucketKey, kNukeOnDelete);
  tm.files().PlantFile("C:\\T\\y.tmp");
  const std::vector<std::string> more{"C:\\T\\y.tmp"};
  std::vector<std::string> status(1);
  const RecycleRun locked =
      RecycleFiles(tm.machine(), more, state, none_,
                   [&](size_t i, DeleteState s) { status[i] = DeleteStateText(s); });
  EXPECT_NE(locked.setting_error.find("access denied"), std::string::npos) << locked.setting_error;
  EXPECT_EQ(status, std::vector<std::string>{"Deleted"});  // the files go all the same
  // The locked value keeps its old setting of 1.
  EXPECT_EQ(*Nuke(), core::RawValue::Dword(1));
}

}  // namespace
}  // namespace corvane::junk
