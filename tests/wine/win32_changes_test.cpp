// File changes on the live machine: the Recycle Bin through the shell, the
// wipe's in-place overwrite, and folder trees.
#include <gtest/gtest.h>

#include "changes/perform_change.h"
#include "wine/wine_test_env.h"

namespace corvane::changes {
namespace {

using wine_tests::Live;
using wine_tests::ScratchDir;

std::vector<uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

ChangeOutcome Do(const ChangeStep& step) {
  return PerformChange(Live().machine(), step);
}

// Wine's Recycle Bin is the host's trash folder under XDG_DATA_HOME, which
// the test scripts point into the throwaway prefix.
TEST(Win32Changes, RecycleFileAndFolder) {
  ScratchDir dir;
  auto& files = Live().files();
  ASSERT_TRUE(files.WriteFile(dir / "junk.tmp", Bytes("junk")).ok());
  ASSERT_TRUE(files.CreateDirectory(dir / "Old\\Sub").ok());
  ASSERT_TRUE(files.WriteFile(dir / "Old\\Sub\\x.txt", Bytes("x")).ok());

  const ChangeOutcome file = Do({.kind = ChangeKind::RecycleFile, .file = dir / "junk.tmp"});
  EXPECT_EQ(file.result, ChangeResult::Done) << file.text;
  EXPECT_FALSE(files.Exists(dir / "junk.tmp"));
  const ChangeOutcome folder = Do({.kind = ChangeKind::RecycleFile, .file = dir / "Old"});
  EXPECT_EQ(folder.result, ChangeResult::Done) << folder.text;
  EXPECT_FALSE(files.Exists(dir / "Old"));

  EXPECT_EQ(Do({.kind = ChangeKind::RecycleFile, .file = dir / "junk.tmp"}).result,
            ChangeResult::AlreadyDone);
  // A wildcard would make the shell take whatever matches.
  ASSERT_TRUE(files.WriteFile(dir / "keep.tmp", Bytes("keep")).ok());
  EXPECT_EQ(files.DeleteToRecycleBin(dir / "*.tmp").error, platform::kErrorInvalidParameter);
  EXPECT_TRUE(files.Exists(dir / "keep.tmp"));
}

TEST(Win32Changes, OverwriteWipeAndTree) {
  ScratchDir dir;
  auto& files = Live().files();
  ASSERT_TRUE(files.WriteFile(dir / "f.bin", Bytes("abcdef")).ok());
  ASSERT_TRUE(files.OverwriteFile(dir / "f.bin", 2, Bytes("XY")).ok());
  EXPECT_EQ(files.ReadFile(dir / "f.bin"), Bytes("abXYef"));
  EXPECT_TRUE(files.OverwriteFile(dir / "none.bin", 0, Bytes("x")).not_found());
  EXPECT_FALSE(files.Exists(dir / "none.bin"));

  EXPECT_EQ(Do({.kind = ChangeKind::WipeFile, .file = dir / "f.bin", .wipe_passes = 3}).result,
            ChangeResult::Done);
  EXPECT_TRUE(files.List(dir.path()).empty());  // neither the file nor its numbered name is left

  ASSERT_TRUE(files.WriteFile(dir / "ro.txt", Bytes("stay")).ok());
  ASSERT_TRUE(files.SetAttributes(dir / "ro.txt", platform::kAttrReadOnly).ok());
  EXPECT_EQ(Do({.kind = ChangeKind::WipeFile, .file = dir / "ro.txt"}).error,
            platform::kErrorAccessDenied);
  EXPECT_EQ(files.ReadFile(dir / "ro.txt"), Bytes("stay"));

  ASSERT_TRUE(files.CreateDirectory(dir / "T\\A\\B").ok());
  ASSERT_TRUE(files.WriteFile(dir / "T\\A\\B\\c.txt", Bytes("c")).ok());
  ASSERT_TRUE(files.SetAttributes(dir / "T\\A\\B\\c.txt", platform::kAttrReadOnly).ok());
  EXPECT_EQ(Do({.kind = ChangeKind::DeleteFolder, .file = dir / "T"}).result, ChangeResult::Done);
  EXPECT_FALSE(files.Exists(dir / "T"));
}

}  // namespace
}  // namespace corvane::changes
