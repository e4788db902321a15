#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "platform/sim/scratch_dir.h"
#include "platform/sim/sim_file_system.h"

namespace corvane::platform::sim {
namespace {

namespace fs = std::filesystem;

// Names spelled in another case are found through the folder's listing,
// which is kept for folders that have not changed lately; any change to the
// folder, from inside the simulation or not, makes it read again.
TEST(SimFileNames, KeptListingFollowsChangesToTheFolder) {
  ScratchDir dir("corvane-names");
  SimFileSystem files;
  files.MountDrive('C', dir.path());
  const fs::path data = dir.path() / "Data";
  fs::create_directories(data);
  std::ofstream(data / "Report.TXT") << "x";
  auto settle = [&](std::chrono::minutes age) {
    fs::last_write_time(data, fs::file_time_type::clock::now() - age);
  };
  settle(std::chrono::minutes(60));
  EXPECT_TRUE(files.FileExists("C:\\data\\report.txt"));
  EXPECT_FALSE(files.FileExists("C:\\data\\other.txt"));
  EXPECT_TRUE(files.FileExists("c:\\DATA\\REPORT.txt"));

  std::ofstream(data / "Other.Txt") << "y";  // from outside: the folder's time moves on
  EXPECT_TRUE(files.FileExists("C:\\DATA\\OTHER.TXT"));

  fs::remove(data / "Report.TXT");
  settle(std::chrono::minutes(30));
  EXPECT_FALSE(files.FileExists("C:\\data\\report.txt"));
  EXPECT_TRUE(files.FileExists("C:\\data\\other.txt"));

  ASSERT_TRUE(files.WriteFile("C:\\Data\\Third.dat", {1}).ok());  // through the simulation
  EXPECT_TRUE(files.FileExists("C:\\data\\THIRD.DAT"));
  EXPECT_TRUE(files.DeleteFile("C:\\DATA\\third.DAT").ok());
  EXPECT_FALSE(files.FileExists("C:\\data\\third.dat"));
}

// A batch of changes in one folder keeps its listing: the simulation's own
// creates, deletes and renames are written into it, so other spellings of
// their names are found (or not) at once; what someone else changes on the
// host is seen as soon as the folder's time moves on.
TEST(SimFileNames, OwnChangesAreWrittenIntoTheKeptListing) {
  ScratchDir dir("corvane-names");
  SimFileSystem files;
  files.MountDrive('C', dir.path());
  const fs::path data = dir.path() / "Data";
  fs::create_directories(data);
  std::ofstream(data / "Report.TXT") << "x";
  std::ofstream(data / "dup.txt") << "lower";
  std::ofstream(data / "DUP.TXT") << "upper";  // one Windows name, two host files
  // Now (moments after these changes) and an hour on, as a batch may find it.
  for (const auto age : {std::chrono::minutes(0), std::chrono::minutes(60)}) {
    SCOPED_TRACE(age.count());
    fs::last_write_time(data, fs::file_time_type::clock::now() - age);
    EXPECT_TRUE(files.FileExists("C:\\data\\report.txt"));
    EXPECT_FALSE(files.FileExists("C:\\data\\new.bin"));

    ASSERT_TRUE(files.WriteFile("C:\\Data\\New.Bin", {1}).ok());
    EXPECT_TRUE(files.FileExists("C:\\data\\NEW.BIN"));
    ASSERT_TRUE(files.MoveFile("C:\\DATA\\new.bin", "C:\\Data\\Moved.Bin").ok());
    EXPECT_FALSE(files.FileExists("C:\\data\\NEW.BIN"));
    EXPECT_TRUE(files.FileExists("C:\\data\\moved.bin"));
    ASSERT_TRUE(files.MoveFile("C:\\data\\report.txt", "C:\\Data\\REPORT.txt").ok());
    EXPECT_TRUE(fs::exists(data / "REPORT.txt"));
    EXPECT_EQ(files.ReadFile("C:\\data\\Report.Txt"), std::vector<uint8_t>{'x'});
    ASSERT_TRUE(files.CreateDirectory("C:\\Data\\Sub").ok());
    EXPECT_TRUE(files.DirectoryExists("C:\\data\\SUB"));
    ASSERT_TRUE(files.RemoveDirectory("C:\\data\\sub").ok());
    EXPECT_FALSE(files.Exists("C:\\data\\SUB"));
    ASSERT_TRUE(files.CopyFile("C:\\data\\moved.bin", "C:\\Data\\Copy.Bin", false).ok());
    EXPECT_TRUE(files.FileExists("C:\\data\\COPY.BIN"));

    // Either host file of the doubled name answers while one is left.
    ASSERT_TRUE(files.DeleteFile("C:\\Data\\dup.txt").ok());
    EXPECT_EQ(files.ReadFile("C:\\data\\Dup.Txt"), (std::vector<uint8_t>{'u', 'p', 'p', 'e', 'r'}));

    // Someone else's change between two of ours.
    const auto before = fs::last_write_time(data);
    std::ofstream(data / "Foreign.Log") << "f";
    fs::last_write_time(data, before + std::chrono::milliseconds(1));  // the clock moved on
    EXPECT_TRUE(files.FileExists("C:\\data\\FOREIGN.LOG"));
    ASSERT_TRUE(files.DeleteFile("C:\\Data\\Copy.Bin").ok());
    fs::remove(data / "Foreign.Log");
    fs::last_write_time(data, fs::last_write_time(data) + std::chrono::milliseconds(1));
    EXPECT_FALSE(files.FileExists("C:\\data\\FOREIGN.LOG"));

    // Back to the start for the next round.
    ASSERT_TRUE(files.DeleteFile("C:\\data\\moved.bin").ok());
    ASSERT_TRUE(files.MoveFile("C:\\data\\REPORT.txt", "C:\\Data\\Report.TXT").ok());
    std::ofstream(data / "dup.txt") << "lower";
  }
}

}  // namespace
}  // namespace corvane::platform::sim
