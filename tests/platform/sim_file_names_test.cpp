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

}  // namespace
}  // namespace corvane::platform::sim
