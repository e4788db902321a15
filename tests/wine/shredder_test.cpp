// The shredder on the live file system: real handles, FlushFileBuffers after
// every pass, a rename that never replaces, and a file held open elsewhere.
#include "platform/win32/win.h"

#include <gtest/gtest.h>

#include "core/wide.h"
#include "platform/win32/handles.h"
#include "privacy/shredder.h"
#include "wine/wine_test_env.h"

namespace corvane::privacy {
namespace {

using wine_tests::Live;
using wine_tests::ScratchDir;

std::vector<uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

// The tree has a.txt in Old and b.txt in Old\Sub, so files_wiped of 2 means files in nested
// folders are counted too.
TEST(WineShredder, ShredsAPlantedFileAndAFolderTree) {
  ScratchDir dir;
  auto& files = Live().files();
  ASSERT_TRUE(files.WriteFile(dir / "secret.txt", Bytes("top secret")).ok());
  ASSERT_TRUE(files.CreateDirectory(dir / "Old\\Sub").ok());
  ASSERT_TRUE(files.WriteFile(dir / "Old\\a.txt", Bytes("a")).ok());
  ASSERT_TRUE(files.WriteFile(dir / "Old\\Sub\\b.txt", Bytes("b")).ok());
  ASSERT_TRUE(files.WriteFile(dir / "kept.txt", Bytes("kept")).ok());

  core::ScanState state;
  core::NullProgress progress;
  // One result is expected per listed line, in line order: results[0] for secret.txt and
  // results[1] for the Old folder.
  const std::vector<std::string> lines = {dir / "secret.txt", dir / "Old"};
  const auto results = ShredList(Live().machine(), lines, ShredLevel::Thorough, state, progress);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_TRUE(results[0].complete());
  EXPECT_TRUE(results[1].complete());
  EXPECT_EQ(results[1].files_wiped, 2u);
  EXPECT_EQ(ShredCompletionText(results), kShredSuccessText);
  // Only the file that was not listed is left: no numbered name either.
  const auto left = files.List(dir.path());
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].name, "kept.txt");
}

TEST(WineShredder, AFileOpenElsewhereStaysAndIsReported) {
  ScratchDir dir;
  auto& files = Live().files();
  ASSERT_TRUE(files.WriteFile(dir / "open.txt", Bytes("in use")).ok());
  // Only FILE_SHARE_READ is granted, so while this handle is open no other handle can get write or
  // delete access to the file.
  platform::win32::UniqueFile other(CreateFileW(core::ToWide(dir / "open.txt").c_str(),
                                                GENERIC_READ, FILE_SHARE_READ, nullptr,
                                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(other);

  core::ScanState state;
  core::NullProgress progress;
  // The whole folder is shredded. The held file cannot be overwritten or removed, so it must
  // appear in left, and complete() must be false.
  const ShredLineResult r =
      ShredPath(Live().machine(), dir.path(), ShredLevel::Quick, state, progress);
  EXPECT_FALSE(r.complete());
  ASSERT_EQ(r.left.size(), 1u);
  EXPECT_EQ(r.left[0].path, dir / "open.txt");
  // The handle is closed first so the file can be read back. Getting "in use" back shows that no
  // pass overwrote the held file.
  other.reset();
  EXPECT_EQ(files.ReadFile(dir / "open.txt"), Bytes("in use"));
  // std::vector{r} deduces a one-element vector for the list-taking overload. A count of one gives
  // the singular "item".
  EXPECT_NE(ShredCompletionText(std::vector{r}).find("1 item could not be shredded"),
            std::string::npos);
}

}  // namespace
}  // namespace corvane::privacy
