// The bytes an evidence frees: a folder cleaned whole counts the files below it.
#include <gtest/gtest.h>

#include "privacy/evidence_fixture.h"
#include "privacy/evidence_model.h"

namespace corvane::privacy {
namespace {

using test::EvidenceMachine;

TEST(EvidenceSizeTest, AFolderInTheRecycleBinCountsTheFilesBelowIt) {
  EvidenceMachine m;
  ASSERT_TRUE(m.files().PlantFile("C:\\Recycled\\Dc1.txt", "abc").ok());
  ASSERT_TRUE(m.files().PlantFile("C:\\Recycled\\Dc2\\a.txt", "12345").ok());
  ASSERT_TRUE(m.files().PlantFile("C:\\Recycled\\Dc2\\sub\\b.txt", "1234567").ok());
  const ResultCollections contents = m.Scan({"RecycleBin"}).contents;
  uint64_t folder = 0, file = 0;
  // Records are matched by Location, so the test does not depend on their order in the category
  // list.
  for (const TResultContent& r : contents[kWindowsSystem]) {
    if (r.Location == "C:\\Recycled\\Dc2") folder = r.Size;
    if (r.Location == "C:\\Recycled\\Dc1.txt") file = r.Size;
  }
  // Dc2 counts a.txt (5 bytes) and sub\b.txt (7 bytes), 12 in all. The loose Dc1.txt counts only
  // its own 3.
  EXPECT_EQ(folder, 12u);
  EXPECT_EQ(file, 3u);
}

}  // namespace
}  // namespace corvane::privacy
