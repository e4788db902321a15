#include <map>

#include "regclean/checks/section_checks.h"
#include "regclean/checks/section_fixture.h"

namespace corvane::regclean {
namespace {

using core::RawValue;
using core::RootKey;

constexpr int kMru = 9;
constexpr char kOpenSave[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ComDlg32\\OpenSaveMRU";
constexpr char kRun[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RunMRU";
const std::string kHkcu = "HKEY_CURRENT_USER\\";

class MruLists : public test::SectionFixture {
 protected:
  void SetUp() override {
    tm.Key(RootKey::CurrentUser, std::string(kOpenSave) + "\\txt")
        .String("a", "C:\\notes.txt")
        .Binary("b", {1, 2, 3})
        .String("MRUList", "ab");
    tm.Key(RootKey::CurrentUser, std::string(kOpenSave) + "\\*").String("a", "C:\\x.doc");
    tm.Key(RootKey::CurrentUser, kRun)
        .String("a", "notepad\\1")
        .ExpandString("b", "%windir%\\x\\1")
        .Dword("c", 7)
        .String("MRUList", "a");
  }

  // "KeyPath|ValueName" -> "KeyName|ValueData" of the records.
  std::map<std::string, std::string> Scan(core::ProgressSink* sink = nullptr) {
    std::map<std::string, std::string> found;
    for (const ProblemRecord& rec : Problems(kMru, sink))
      found[rec.KeyPath + "|" + rec.ValueName] = rec.KeyName + "|" + rec.ValueData;
    return found;
  }
};

TEST_F(MruLists, ReportsEveryEntryAndOnlyTheRunStrings) {
  const std::string txt = kHkcu + kOpenSave + "\\txt";
  const std::string star = kHkcu + kOpenSave + "\\*";
  const std::string run = kHkcu + kRun;
  const std::map<std::string, std::string> expected = {
      {star + "|a", "*|"},
      {txt + "|a", "txt|"},
      {txt + "|b", "txt|"},
      {txt + "|MRUList", "txt|"},
      {run + "|a", "RunMRU|notepad\\1"},
      {run + "|MRUList", "RunMRU|a"},
  };
  EXPECT_EQ(Scan(), expected);
}

TEST_F(MruLists, RecordFields) {
  const auto found = Problems(kMru);
  ASSERT_FALSE(found.empty());
  const ProblemRecord& first = found.front();  // the file dialog's list comes first
  EXPECT_EQ(first.KeyPath, kHkcu + kOpenSave + "\\*");
  EXPECT_EQ(first.Title, "The Key: " + first.KeyPath);
  EXPECT_EQ(first.Description, "The key is obsolete: a");
  EXPECT_EQ(first.RepairAction, app::RepairKind::None);
  const ProblemRecord& last = found.back();
  EXPECT_EQ(last.KeyPath, kHkcu + kRun);
  EXPECT_EQ(last.ValueName, "MRUList");
  EXPECT_EQ(last.Title, "The Key: " + last.KeyPath);
  EXPECT_EQ(last.Description, "The key is obsolete: MRUList");
}

TEST_F(MruLists, IgnoredEntriesAreSkipped) {
  IgnoreLines("Most Recently Used Files|" + kHkcu + kOpenSave + "\\TXT|a\r\n" +
              "Most Recently Used Files|" + kHkcu + kRun + "|A\r\n");  // value names match exactly
  const auto found = Scan();
  EXPECT_EQ(found.size(), 5u);
  EXPECT_FALSE(found.count(kHkcu + kOpenSave + "\\txt|a"));
  EXPECT_TRUE(found.count(kHkcu + kRun + "|a"));
}

TEST_F(MruLists, AbortKeepsWhatWasFound) {
  test::StopAfterTicks stop(state, 2);  // while the second file type is at hand
  const auto found = Scan(&stop);
  EXPECT_EQ(found.size(), 1u);
  EXPECT_TRUE(found.count(kHkcu + kOpenSave + "\\*|a"));
}

TEST_F(MruLists, RepairDeletesTheValuesAndKeepsTheKeys) {
  ASSERT_EQ(Problems(kMru).size(), 6u);
  const auto rows = Repair();
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0], kHkcu + kOpenSave + "\\* => Repaired Successfully");
  auto txt = tm.registry().OpenRead(RootKey::CurrentUser, std::string(kOpenSave) + "\\txt");
  ASSERT_TRUE(txt);
  EXPECT_TRUE(txt->ValueNames().empty());
  auto run = tm.registry().OpenRead(RootKey::CurrentUser, kRun);
  ASSERT_TRUE(run);
  EXPECT_EQ(run->ValueNames(), (std::vector<std::string>{"b", "c"}));
  EXPECT_FALSE(backup.file.empty());
}

}  // namespace
}  // namespace corvane::regclean
