#include "regclean/ignore_list.h"

#include <gtest/gtest.h>

#include "regclean/test_machine.h"

namespace corvane::regclean {
namespace {

constexpr char kFile[] = "C:\\Program Files\\Corvane\\CorvaneIgnores.dat";

class IgnoreList : public ::testing::Test {
 protected:
  std::string FileText() {
    auto bytes = fs().ReadFile(kFile);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<missing>";
  }
  platform::FileSystem& fs() { return tm.machine().files; }

  // Section 2 with problems a, b, c and section 5 with d.
  void Fill() {
    for (const char* k :
         {"HKEY_LOCAL_MACHINE\\a", "HKEY_LOCAL_MACHINE\\b", "HKEY_LOCAL_MACHINE\\c"}) {
      ProblemRecord& rec = contents.Section(2).Items(contents.Section(2).Add()).Content;
      rec.KeyPath = k;
      rec.ValueName = "Path";
    }
    ProblemRecord& d = contents.Section(5).Items(contents.Section(5).Add()).Content;
    d.KeyPath = "HKEY_LOCAL_MACHINE\\Fonts";
    d.ValueName = "Arial (TrueType)";
  }

  test::TestMachine tm;
  SectionContents contents;
};

TEST_F(IgnoreList, AppendAndLoadRoundTrip) {
  ASSERT_TRUE(AppendIgnoreEntry(fs(), kFile, "Application Paths", "HKEY_LOCAL_MACHINE\\x", "Path"));
  ASSERT_TRUE(AppendIgnoreEntry(fs(), kFile, "Application Paths", "HKEY_LOCAL_MACHINE\\x", "Path"));
  ASSERT_TRUE(AppendIgnoreEntry(fs(), kFile, "Font Entries", "HKEY_LOCAL_MACHINE\\F", "a|b"));
  EXPECT_EQ(FileText(),
            "Application Paths|HKEY_LOCAL_MACHINE\\x|Path\r\n"
            "Application Paths|HKEY_LOCAL_MACHINE\\x|Path\r\n"
            "Font Entries|HKEY_LOCAL_MACHINE\\F|a|b\r\n");
  TIgnoreContents list;
  LoadIgnoreList(fs(), kFile, list);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Items(2).category, "Font Entries");
  EXPECT_EQ(list.Items(2).value_name, "a|b");  // everything after the second bar

  // Both identical lines show on the Exclude page.
  ExcludePageModel page;
  page.Load(fs(), kFile);
  ASSERT_EQ(page.rows().size(), 3u);
  EXPECT_EQ(page.rows()[0].category, "Application Paths");
  EXPECT_EQ(page.rows()[0].key_path, "HKEY_LOCAL_MACHINE\\x");
  EXPECT_EQ(page.rows()[1].key_path, "HKEY_LOCAL_MACHINE\\x");
}

TEST_F(IgnoreList, LineForms) {
  const struct {
    const char* line;
    const char* category;
    const char* key_path;
    const char* value_name;
  } cases[] = {
      {"Cat|Key|Val", "Cat", "Key", "Val"},
      {"just a value", "", "", "just a value"},
      {"Cat|Key", "Cat", "Key", ""},
      {"||", "", "", ""},
  };
  for (const auto& c : cases) {
    const auto e = ParseIgnoreLine(c.line);
    EXPECT_EQ(e.category, c.category) << c.line;
    EXPECT_EQ(e.key_path, c.key_path) << c.line;
    EXPECT_EQ(e.value_name, c.value_name) << c.line;
  }
  // Blank lines are skipped; a file saved as UTF-16 is read too.
  const std::u16string text = u"\uFEFFCat|K\u00e9y|V\r\n\r\nC2|K2|V2\r\n";
  std::vector<uint8_t> bytes;
  for (char16_t u : text) {
    bytes.push_back(static_cast<uint8_t>(u & 0xFF));
    bytes.push_back(static_cast<uint8_t>(u >> 8));
  }
  ASSERT_TRUE(fs().WriteFile(kFile, bytes).ok());
  TIgnoreContents list;
  LoadIgnoreList(fs(), kFile, list);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Items(0).key_path, "K\xC3\xA9y");
  // A missing file means no entries.
  fs().DeleteFile(kFile);
  LoadIgnoreList(fs(), kFile, list);
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(IgnoreList, LineBreaksAreRefused) {
  EXPECT_FALSE(AppendIgnoreEntry(fs(), kFile, "Application Paths", "HKEY_LOCAL_MACHINE\\x",
                                 "v\r\nApplication Paths|HKEY_LOCAL_MACHINE\\y|Path"));
  EXPECT_EQ(FileText(), "<missing>");
}

TEST_F(IgnoreList, AddAllCheckedKeepsTheRestChecked) {
  Fill();
  contents.Section(2).Items(1).Content.Selected = 0;  // b stays
  EXPECT_EQ(AddCheckedToIgnoreList(fs(), kFile, contents), 3);
  EXPECT_EQ(FileText(),
            "Application Paths|HKEY_LOCAL_MACHINE\\a|Path\r\n"
            "Application Paths|HKEY_LOCAL_MACHINE\\c|Path\r\n"
            "Font Entries|HKEY_LOCAL_MACHINE\\Fonts|Arial (TrueType)\r\n");
  ASSERT_EQ(contents.Section(2).Count(), 1);
  EXPECT_EQ(contents.Section(2).Items(0).Content.KeyPath, "HKEY_LOCAL_MACHINE\\b");
  EXPECT_EQ(contents.Section(2).Items(0).Content.Selected, 1);
  EXPECT_EQ(contents.Section(5).Count(), 0);
}

TEST_F(IgnoreList, AddAllCheckedWithNoneCheckedWritesNothing) {
  Fill();
  contents.SetAllChecked(false);
  EXPECT_EQ(AddCheckedToIgnoreList(fs(), kFile, contents), 0);
  EXPECT_EQ(FileText(), "<missing>");
  EXPECT_EQ(contents.TotalCount(), 4);
  EXPECT_EQ(contents.CheckedCount(2), 3);
  EXPECT_EQ(contents.CheckedCount(5), 1);
}

TEST_F(IgnoreList, AddOneProblem) {
  Fill();
  ASSERT_TRUE(AddProblemToIgnoreList(fs(), kFile, contents, 2, 1));
  EXPECT_EQ(FileText(), "Application Paths|HKEY_LOCAL_MACHINE\\b|Path\r\n");
  EXPECT_EQ(contents.Section(2).Count(), 2);
  EXPECT_EQ(contents.Section(2).Items(1).Content.KeyPath, "HKEY_LOCAL_MACHINE\\c");
  EXPECT_FALSE(AddProblemToIgnoreList(fs(), kFile, contents, 2, 5));
  EXPECT_FALSE(AddProblemToIgnoreList(fs(), kFile, contents, 18, 0));
}

TEST_F(IgnoreList, ExcludePageRemoveAndClear) {
  tm.WriteText(kFile, "A|k1|v\r\n   \r\nB|k2|v\r\nC|k3|v\r\n");
  ExcludePageModel page;
  page.Load(fs(), kFile);
  ASSERT_EQ(page.rows().size(), 3u);  // the blank line has no row
  ASSERT_TRUE(page.RemoveRow(fs(), kFile, 1));
  EXPECT_EQ(FileText(), "A|k1|v\r\n   \r\nC|k3|v\r\n");
  ASSERT_EQ(page.rows().size(), 2u);
  EXPECT_EQ(page.rows()[1].category, "C");

  // A file that cannot be replaced keeps its lines, and so does the page.
  tm.files().LockFile(kFile);
  EXPECT_FALSE(page.RemoveRow(fs(), kFile, 0));
  EXPECT_EQ(page.rows().size(), 2u);
  EXPECT_FALSE(page.ClearAll(fs(), kFile));
  EXPECT_EQ(page.rows().size(), 2u);
  tm.files().LockFile(kFile, false);
  EXPECT_EQ(FileText(), "A|k1|v\r\n   \r\nC|k3|v\r\n");

  ASSERT_TRUE(page.ClearAll(fs(), kFile));
  EXPECT_TRUE(page.rows().empty());
  EXPECT_EQ(FileText(), "");

  // Without a file, Clear All changes nothing.
  fs().DeleteFile(kFile);
  ExcludePageModel empty;
  empty.Load(fs(), kFile);
  EXPECT_FALSE(empty.ClearAll(fs(), kFile));
  EXPECT_EQ(FileText(), "<missing>");
}

}  // namespace
}  // namespace corvane::regclean
