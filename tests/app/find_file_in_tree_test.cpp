#include <gtest/gtest.h>

#include "app/shared_functions.h"
#include "core/scan_state.h"
#include "platform/sim/scratch_dir.h"
#include "platform/sim/sim_file_system.h"

namespace corvane::app {
namespace {

using platform::sim::ScratchDir;
using platform::sim::SimFileSystem;

// C:\Profiles
//   a\notes.txt
//   b\deep\cookies.txt      depth first finds this one before c's
//   c\cookies.txt
//   Cache\                  a folder is a hit as well
class FindFileInTree : public ::testing::Test {
 protected:
  FindFileInTree() {
    std::filesystem::create_directories(dir.path() / "C");
    files.MountDrive('C', dir.path() / "C");
    for (const char* f : {"C:\\Profiles\\a\\notes.txt", "C:\\Profiles\\b\\deep\\cookies.txt",
                          "C:\\Profiles\\c\\cookies.txt"})
      EXPECT_TRUE(files.PlantFile(f).ok()) << f;
    EXPECT_TRUE(files.CreateDirectory("C:\\Profiles\\Cache").ok());
  }
  std::string Find(std::string_view name, const core::ScanState* state = nullptr) {
    return app::FindFileInTree(files, "C:\\Profiles", name, state);
  }
  ScratchDir dir{"findfile"};
  SimFileSystem files;
};

TEST_F(FindFileInTree, DepthFirstFirstHitWithExactName) {
  EXPECT_EQ(Find("cookies.txt"), "C:\\Profiles\\b\\deep\\cookies.txt");
  EXPECT_EQ(Find("Cache"), "C:\\Profiles\\Cache");
  EXPECT_EQ(Find("COOKIES.TXT"), "");
  EXPECT_EQ(Find("missing.dat"), "");
  EXPECT_EQ(app::FindFileInTree(files, "C:\\Profiles\\", "notes.txt"),
            "C:\\Profiles\\a\\notes.txt");
}

TEST_F(FindFileInTree, EntersOnlyFoldersWithTheListedAttributeWords) {
  using namespace platform;
  struct Case {
    uint32_t attributes;
    bool entered;
  } cases[] = {
      {kAttrDirectory, true},
      {kAttrDirectory | kAttrReadOnly | kAttrHidden, true},  // 19
      {kAttrDirectory | kAttrHidden | kAttrSystem, true},    // 22
      {kAttrDirectory | kAttrArchive, false},                // 48
      {kAttrDirectory | kAttrHidden, false},                 // 18
      {kAttrDirectory | 0x2000, false},                      // not content indexed
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(files.SetAttributes("C:\\Profiles\\b", c.attributes).ok());
    EXPECT_EQ(Find("cookies.txt"),
              c.entered ? "C:\\Profiles\\b\\deep\\cookies.txt" : "C:\\Profiles\\c\\cookies.txt")
        << c.attributes;
  }
}

// A link back up the tree (as "Application Data" is in ProgramData) or
// elsewhere is a reparse point, never entered: a hit is always under its real
// path, and what only a link leads to is not found.
TEST_F(FindFileInTree, LinksAreNotEntered) {
  ASSERT_TRUE(files.PlantFile("C:\\Elsewhere\\target.txt").ok());
  const auto profiles = files.ToHost("C:\\Profiles");
  ASSERT_TRUE(profiles);
  // Named to be listed first, so a walk that followed them would hit there.
  std::filesystem::create_directory_symlink(*profiles, *profiles / "0 loop");
  std::filesystem::create_directory_symlink(*files.ToHost("C:\\Elsewhere"), *profiles / "0 away");
  EXPECT_EQ(Find("notes.txt"), "C:\\Profiles\\a\\notes.txt");
  EXPECT_EQ(Find("target.txt"), "");
}

TEST_F(FindFileInTree, StopsWhenTheScanIsAskedToStop) {
  core::ScanState state{core::kScanning};
  EXPECT_EQ(Find("cookies.txt", &state), "C:\\Profiles\\b\\deep\\cookies.txt");
  state.value = core::kStopRequested;
  EXPECT_EQ(Find("cookies.txt", &state), "");
  EXPECT_EQ(app::FindFileInTree(files, "C:\\Nowhere", "cookies.txt"), "");
}

}  // namespace
}  // namespace corvane::app
