#include <gtest/gtest.h>

#include "regclean/checks/section_fixture.h"

namespace corvane::regclean {
namespace {

using core::RootKey;

constexpr int kHelp = 6;
constexpr char kHelpKey[] = "SOFTWARE\\Microsoft\\Windows\\Help";
constexpr char kHtmlHelpKey[] = "SOFTWARE\\Microsoft\\Windows\\Html Help";
const std::string kHelpPath = std::string("HKEY_LOCAL_MACHINE\\") + kHelpKey;

using HelpFiles = test::SectionFixture;

TEST_F(HelpFiles, ReportsHelpFilesMissingFromTheirFolder) {
  tm.PlantFile("C:\\Help\\here.hlp");
  tm.Key(RootKey::LocalMachine, kHelpKey)
      .String("foo.hlp", "C:\\Help")
      .String("bar.hlp", "C:\\Help\\")
      .String("here.hlp", "C:\\Help")
      .ExpandString("expand.hlp", "C:\\Help")
      .String("cd.hlp", "D:\\Help")
      .String("net.hlp", "\\\\server\\help")
      .String("floppy.hlp", "a:\\help")
      .Dword("number.hlp", 1);
  tm.Key(RootKey::LocalMachine, kHtmlHelpKey).String("x.chm", "C:\\Docs");
  ScanSections({kHelp});

  std::vector<std::pair<std::string, std::string>> found;  // KeyPath, ValueData
  for (const auto& item : Section(kHelp))
    found.emplace_back(item.Content.KeyPath, item.Content.ValueData);
  const std::string html = std::string("HKEY_LOCAL_MACHINE\\") + kHtmlHelpKey;
  EXPECT_EQ(found,
            (std::vector<std::pair<std::string, std::string>>{{kHelpPath, "C:\\Help\\foo.hlp"},
                                                              {kHelpPath, "C:\\Help\\bar.hlp"},
                                                              {kHelpPath, "C:\\Help\\expand.hlp"},
                                                              {html, "C:\\Docs\\x.chm"}}));

  const ProblemRecord& rec = Section(kHelp).Items(0).Content;
  EXPECT_EQ(rec.KeyName, "foo.hlp");
  EXPECT_EQ(rec.ValueName, "foo.hlp");
  EXPECT_EQ(rec.Title, "The Key: " + kHelpPath);
  EXPECT_EQ(rec.Description, "Value \"$hlp \" has invalid file reference: C:\\Help\\foo.hlp");
}

TEST_F(HelpFiles, SecondKeyIsExaminedWhenTheFirstIsMissing) {
  tm.Key(RootKey::LocalMachine, kHtmlHelpKey).String("x.chm", "C:\\Docs");
  ScanSections({kHelp});
  EXPECT_EQ(Section(kHelp).Count(), 1);
}

TEST_F(HelpFiles, IgnoredValueIsSkippedAndTheNextStillReported) {
  tm.Key(RootKey::LocalMachine, kHelpKey)
      .String("a.hlp", "C:\\Help")
      .String("b.hlp", "C:\\Help")
      .String("c.hlp", "C:\\Help");
  IgnoreList({"Help Section|" + kHelpPath + "|b.hlp", "Help Section|" + kHelpPath + "|C.HLP"});
  ScanSections({kHelp});
  auto found = ByValueName(kHelp);
  EXPECT_EQ(found.size(), 2u);
  EXPECT_FALSE(found.count("b.hlp"));
}

TEST_F(HelpFiles, RepairRemovesTheValueAndNamesTheKeyWithoutItsRoot) {
  // The broken value's name holds a folder part; its healthy namesake stays.
  tm.PlantFile("C:\\Help\\foo.hlp");
  tm.Key(RootKey::LocalMachine, kHelpKey)
      .String("old\\foo.hlp", "C:\\Gone")
      .String("foo.hlp", "C:\\Help");
  ScanSections({kHelp});
  ASSERT_EQ(Section(kHelp).Count(), 1);
  EXPECT_EQ(Section(kHelp).Items(0).Content.KeyName, "foo.hlp");

  const ChangeStep step = RepairHelpFiles(Section(kHelp).Items(0).Content);
  EXPECT_EQ(step.name, std::string("\\") + kHelpKey);
  EXPECT_EQ(step.kind, ChangeKind::DeleteValue);

  Repair();
  ASSERT_EQ(Outcomes().size(), 1u);
  EXPECT_EQ(Outcomes()[0].Name, std::string("\\") + kHelpKey);
  EXPECT_EQ(Outcomes()[0].Status, "Repaired Successfully");
  EXPECT_FALSE(ValueExists(RootKey::LocalMachine, kHelpKey, "old\\foo.hlp"));
  EXPECT_TRUE(ValueExists(RootKey::LocalMachine, kHelpKey, "foo.hlp"));
}

}  // namespace
}  // namespace corvane::regclean
