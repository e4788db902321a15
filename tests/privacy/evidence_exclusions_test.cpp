/*
 * Tests the exclusion list. It covers how one entry becomes a line of the exclusion file and reads
 * back, how EvidenceResults::ExcludeRow records a row's entry and drops the row, and how Add,
 * Remove and Modify keep the file and the list in memory in step. Each line has the form
 * item|location!value name<data and ends in CRLF. Scans read the list through EvidenceMachine's
 * exclusions member, which tests reload from the file before scanning again. An excluded entry is
 * then left out of the results and so is left on the machine by a clean.
 */
#include <gtest/gtest.h>

#include <functional>

#include "privacy/evidence_clean.h"
#include "privacy/evidence_fixture.h"
#include "privacy/evidence_model.h"

namespace corvane::privacy {
namespace {

using test::EvidenceMachine;

// Exclusion file path shared by every test here.
const std::string kFile = "C:\\Program Files\\Corvane\\Exclude1Items.est";
const std::string kPaint =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Applets\\Paint\\Recent File List";

// The whole file as text, or "<missing>" when ReadFile yields nothing, so a missing file shows
// plainly in a failed expectation.
std::string FileText(EvidenceMachine& m) {
  const auto bytes = m.files().ReadFile(kFile);
  return bytes ? std::string(bytes->begin(), bytes->end()) : "<missing>";
}

TEST(EvidenceExclusionsTest, LinesReadBackAsWrittenWithSeparatorsInsideTheTexts) {
  // The last two cases put the separators |, ! and <, a percent escape and a line break inside the
  // fields, and all of them must read back unchanged.
  const TExcludeContentItem cases[] = {
      {"Paint", "HKEY_CURRENT_USER\\Software\\x", "File1", "C:\\a.bmp"},
      {"Cache", "http://a.example/?q=100%", "", ""},
      {"Paint", "HKEY_CURRENT_USER\\k|ey", "Fi!le", "C:\\a<b>|c!d%7C"},
      {"Run History", "HKEY_CURRENT_USER\\RunMRU", "a", "line\r\nbreak"},
  };
  EXPECT_EQ(ExclusionLine(cases[0]), "Paint|HKEY_CURRENT_USER\\Software\\x!File1<C:\\a.bmp");
  // An empty value name and empty data still leave their separators, so the line ends in !<.
  EXPECT_EQ(ExclusionLine(cases[1]), "Cache|http://a.example/?q=100%!<");
  for (const TExcludeContentItem& e : cases) {
    SCOPED_TRACE(ExclusionLine(e));
    EXPECT_EQ(ExclusionLine(e).find_first_of("\r\n"), std::string::npos);
    // ParseExclusionLine must restore every field that ExclusionLine wrote.
    EXPECT_EQ(ParseExclusionLine(ExclusionLine(e)), e);
  }
  // A line of another shape: missing fields stay empty.
  EXPECT_EQ(ParseExclusionLine("Paint|loc"), (TExcludeContentItem{"Paint", "loc", "", ""}));
  EXPECT_EQ(ParseExclusionLine("garbage"), (TExcludeContentItem{"garbage", "", "", ""}));

  EvidenceMachine m;
  TExcludeContents list;
  // Each Add appends one line to the file and one entry to the list.
  for (const TExcludeContentItem& e : cases) list.Add(m.files(), kFile, e);
  EXPECT_FALSE(list.Add(m.files(), kFile, cases[0]).changed) << "the same entry is added once";
  // A trailing line holding just a space must add no entry when the file is loaded.
  ASSERT_TRUE(m.files().AppendFile(kFile, {' ', '\r', '\n'}).ok());
  TExcludeContents again;
  again.Load(m.files(), kFile);
  EXPECT_EQ(again.entries(), list.entries());
}

TEST(EvidenceExclusionsTest, ExcludingARowKeepsItOutAndItsEvidenceInPlace) {
  EvidenceMachine m;
  // Two Paint values and two cache entries give four rows.
  m.User(kPaint).String("File1", "C:\\a.bmp").String("File2", "C:\\b.bmp");
  m.sim().url_cache().Add({"http://one/", "", 1});
  m.sim().url_cache().Add({"http://two/", "", 1});
  EvidenceSelection selection;
  EvidenceResults results(selection);
  results.SetContents(m.Scan({"Paint", "Cache"}).contents);
  results.ListNode(0);  // one, two, File1, File2
  ASSERT_EQ(results.rows().size(), 4u);
  // Row 3 is File2; excluding it first keeps row 0 where it is for the second exclusion.
  ASSERT_TRUE(results.ExcludeRow(3, m.exclusions, m.files(), kFile));
  ASSERT_TRUE(results.ExcludeRow(0, m.exclusions, m.files(), kFile));
  // Entries are written in the order they were excluded; the Paint entry carries the full
  // HKEY_CURRENT_USER path, the value name and the data, while the cache entry has only a
  // location.
  EXPECT_EQ(FileText(m),
            "Paint|HKEY_CURRENT_USER\\" + kPaint + "!File2<C:\\b.bmp\r\nCache|http://one/!<\r\n");
  // Each exclusion lowers the counts of its item, its category and the root: Paint 2 - 1 = 1, the
  // first category 2 - 1 = 1, the root 4 - 2 = 2.
  EXPECT_EQ(selection.node(ItemNodePosition(*FindEvidenceItem("Paint"))).Count, 1);
  EXPECT_EQ(selection.node(CategoryNodePosition(kInternetExplorer)).Count, 1);
  EXPECT_EQ(selection.node(0).Count, 2);
  ASSERT_EQ(results.rows().size(), 2u);
  // The rows left are the second cache entry and File1, which shows by its data.
  EXPECT_EQ(results.rows()[1].DisplayName, "C:\\a.bmp");

  // The clean leaves the excluded evidence; the next scan does not list it.
  CleanEvidence(m.machine(), results.contents());
  // The clean removed File1 and the second cache entry but left the excluded File2 and the first
  // cache entry.
  EXPECT_EQ(m.machine().registry.OpenRead(core::RootKey::CurrentUser, kPaint)->ReadString("File2"),
            "C:\\b.bmp");
  EXPECT_EQ(m.sim().url_cache().entries().size(), 1u);
  // Reloads the list from the file before the next scan.
  m.exclusions.Load(m.files(), kFile);
  // A new value holding File2's data is also kept out, since Paint entries match by data.
  m.User(kPaint).String("Renamed", "C:\\b.bmp");
  const auto next = m.Scan({"Paint", "Cache"});
  EXPECT_EQ(next.contents[kWindowsSoftware].size(), 0u) << "File2 and its twin by data";
  EXPECT_EQ(next.contents[kInternetExplorer].size(), 0u);
}

TEST(EvidenceExclusionsTest, RemoveAndModifyRewriteTheFile) {
  EvidenceMachine m;
  TExcludeContents list;
  // A registry entry is matched by its data for Remove and Modify, a cache-style entry by its
  // location.
  list.Add(m.files(), kFile, {"Paint", "HKEY_CURRENT_USER\\k", "File1", "C:\\a.bmp"});
  list.Add(m.files(), kFile, {"Cookies", "Cookie:u@old/", "", ""});
  EXPECT_FALSE(list.Remove(m.files(), kFile, "Paint", "HKEY_CURRENT_USER\\k").changed)
      << "a registry entry shows its data";
  // Matching the data does remove the Paint entry.
  EXPECT_TRUE(list.Remove(m.files(), kFile, "Paint", "C:\\a.bmp").changed);
  // Modify replaces the cookie entry's location.
  EXPECT_TRUE(list.Modify(m.files(), kFile, "Cookies", "Cookie:u@old/", "Cookie:u@new/").changed);
  // The file is rewritten to hold only what remains.
  EXPECT_EQ(FileText(m), "Cookies|Cookie:u@new/!<\r\n");
  // A registry entry shows its data, and that is what Modify changes.
  list.Add(m.files(), kFile, {"Run History", "HKEY_CURRENT_USER\\k", "a", "cmd"});
  EXPECT_TRUE(list.Modify(m.files(), kFile, "Run History", "cmd", "cmd /c").changed);
  EXPECT_EQ(list.entries().back(),
            (TExcludeContentItem{"Run History", "HKEY_CURRENT_USER\\k", "a", "cmd /c"}));
  TExcludeContents again;
  again.Load(m.files(), kFile);
  EXPECT_EQ(again.entries(), list.entries());
  // CountFor counts entries per item name.
  EXPECT_EQ(again.CountFor("Cookies"), 1);
  EXPECT_EQ(again.CountFor("Paint"), 0);
}

TEST(EvidenceExclusionsTest, AnEntryGetsItsOwnLineAndAnEditThatCannotBeWrittenChangesNothing) {
  EvidenceMachine m;
  ASSERT_TRUE(m.files().PlantFile(kFile, "Paint|k!a<x").ok());  // no final line break
  TExcludeContents list;
  list.Load(m.files(), kFile);
  // Add first ends the unterminated last line, so the new entry starts a line of its own.
  EXPECT_TRUE(list.Add(m.files(), kFile, {"Cache", "http://a/", "", ""}).ok());
  const std::string text = "Paint|k!a<x\r\nCache|http://a/!<\r\n";
  EXPECT_EQ(FileText(m), text);

  m.User(kPaint).String("File1", "C:\\a.bmp");
  EvidenceSelection selection;
  EvidenceResults results(selection);
  results.SetContents(m.Scan({"Paint"}).contents);
  results.ListNode(0);

  // From here on every write to drive C fails.
  m.files().SetDiskFull('C');
  const auto before = list.entries();
  // Each edit would change the list, so changed is true, but its write failed, so ok is false.
  const ExclusionEdit edits[] = {
      list.Add(m.files(), kFile, {"Cache", "http://b/", "", ""}),
      list.Remove(m.files(), kFile, "Paint", "x"),
      list.Modify(m.files(), kFile, "Cache", "http://a/", "http://c/"),
  };
  for (const ExclusionEdit& edit : edits) {
    EXPECT_TRUE(edit.changed);
    EXPECT_FALSE(edit.ok());
  }
  EXPECT_EQ(list.entries(), before) << "the list stays what the file holds";
  EXPECT_EQ(FileText(m), text);
  platform::Status saved;
  // ExcludeRow returns false and reports the failed write through the optional status.
  EXPECT_FALSE(results.ExcludeRow(0, m.exclusions, m.files(), kFile, &saved));
  EXPECT_FALSE(saved.ok());
  EXPECT_EQ(results.rows().size(), 1u) << "the row and its record stay";
  EXPECT_EQ(results.contents()[kWindowsSoftware].size(), 1u);
}

// Each row is excluded by what its item's scan compares: a cookie by its
// address (not its local file), a profile file's entry by its own text.
TEST(EvidenceExclusionsTest, AnExcludedRowOfEveryKindStaysOutOfTheNextScan) {
  // Profile folder under the AppData shell folder that the fixture sets.
  const std::string firefox = "C:\\Users\\u\\AppData\\Mozilla\\Firefox\\Profiles\\x\\";
  // A comment line and two host lines, which give two cookie rows.
  const std::string cookies = "# c\r\n.one.com\tTRUE\t/\r\n.two.com\tTRUE\t/\r\n";
  struct Case {
    std::string item;
    std::function<void(EvidenceMachine&)> plant;  // two entries
  };
  const Case cases[] = {
      {"Cookies",
       [](EvidenceMachine& m) {
         // Two cookie entries, each with its own local file.
         m.sim().url_cache().Add({"Cookie:u@one/", "C:\\Cookies\\one.txt", 0x100001});
         m.sim().url_cache().Add({"Cookie:u@two/", "C:\\Cookies\\two.txt", 0x100001});
       }},
      {"FireFoxHistory",
       [&](EvidenceMachine& m) {
         ASSERT_TRUE(m.files().PlantFile(firefox + "history.dat", "(http://1/)(http://2/)").ok());
       }},
      {"FireFoxCookies",
       [&](EvidenceMachine& m) {
         ASSERT_TRUE(m.files().PlantFile(firefox + "cookies.txt", cookies).ok());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    EvidenceMachine m;
    c.plant(m);
    EvidenceSelection selection;
    EvidenceResults results(selection);
    results.SetContents(m.Scan({c.item}).contents);
    results.ListNode(0);
    ASSERT_EQ(results.rows().size(), 2u);
    // Row 1 is the entry that must survive the exclusion of row 0.
    const std::string kept = results.rows()[1].DisplayName;
    ASSERT_TRUE(results.ExcludeRow(0, m.exclusions, m.files(), kFile));
    // The list is reloaded from the file, then the item is rescanned into the same results.
    m.exclusions.Load(m.files(), kFile);
    results.SetContents(m.Scan({c.item}).contents);
    results.ListNode(0);
    ASSERT_EQ(results.rows().size(), 1u);
    EXPECT_EQ(results.rows()[0].DisplayName, kept);
  }
}

}  // namespace
}  // namespace corvane::privacy
