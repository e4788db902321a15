/*
 * Exercises CleanEvidence on records produced by scanning a simulated machine. Each test plants
 * registry values, keys, files or URL-cache entries with EvidenceMachine and scans chosen items
 * into per-category record lists. It may then change the selection, the exclusions or the machine
 * itself before cleaning. Finally it checks each record's Cleaned flag and Outcome, the counts in
 * EvidenceCleanResult, and what remains on the machine.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/text.h"
#include "privacy/evidence_clean.h"
#include "privacy/evidence_fixture.h"
#include "privacy/evidence_model.h"

namespace corvane::privacy {
namespace {

using test::EvidenceMachine;

// Key of the address bar history item, relative to the current user.
const std::string kTyped = "Software\\Microsoft\\Internet Explorer\\TypedURLs";

TEST(EvidenceCleanTest, RemovesEachKindAndTellsTheTruthAboutWhatWasGone) {
  EvidenceMachine m;
  m.User(kTyped).String("url1", "http://a/").String("url2", "http://b/");
  m.User("Software\\Microsoft\\Telnet").Subkey("h1");
  m.User("Software\\Microsoft\\Telnet").Subkey("h2");
  m.sim().url_cache().Add({"http://page/", "C:\\Cache\\p.htm", 1});
  m.sim().url_cache().Add({"http://gone/", "", 1});
  ASSERT_TRUE(m.files().PlantFile("C:\\Cache\\p.htm", "12345").ok());
  ASSERT_TRUE(m.files().PlantFile("C:\\Users\\u\\Recent\\r.lnk", "abc").ok());
  // Four items across two categories: the first category gets two cache records and two
  // typed-address records, and the system category gets one file and two subkey records.
  ResultCollections contents =
      m.Scan({"Address Bar History", "Cache", "Telnet Menu History", "Recent Files"}).contents;
  ASSERT_EQ(contents[kInternetExplorer].size(), 4u);

  // Meanwhile another program deletes one value and one cache entry.
  m.User(kTyped);
  // Deleting url2 behind the scan's back leaves a record whose value no longer exists when the
  // clean runs.
  ASSERT_TRUE(m.machine()
                  .registry.OpenWrite(core::RootKey::CurrentUser, kTyped, false)
                  ->DeleteValue("url2")
                  .ok());
  // The second cache entry also disappears before the clean.
  ASSERT_TRUE(m.sim().url_cache().DeleteEntry("http://gone/").ok());
  std::vector<int> gauge;
  // The callback keeps every progress value the clean reports, so the last one can be checked.
  const EvidenceCleanResult r =
      CleanEvidence(m.machine(), contents, [&](int p) { gauge.push_back(p); });

  const auto& ie = contents[kInternetExplorer];  // page, gone, url1, url2
  EXPECT_TRUE(ie[0].Cleaned);
  EXPECT_TRUE(ie[1].Cleaned) << "a cache entry already gone has left the cache";
  EXPECT_TRUE(ie[2].Cleaned);
  EXPECT_FALSE(ie[3].Cleaned) << "a value deleted meanwhile was not removed by this clean";
  EXPECT_NE(ie[3].Outcome, kDeletedStatus);
  EXPECT_FALSE(m.files().Exists("C:\\Cache\\p.htm"));
  const auto& sys = contents[kWindowsSystem];  // r.lnk, h1, h2
  ASSERT_EQ(sys.size(), 3u);
  EXPECT_TRUE(sys[0].Cleaned);
  EXPECT_FALSE(m.files().Exists("C:\\Users\\u\\Recent\\r.lnk")) << "wiped";
  EXPECT_TRUE(sys[1].Cleaned);
  EXPECT_TRUE(sys[2].Cleaned) << "the key went whole with both its records";
  EXPECT_FALSE(
      m.machine().registry.KeyExists(core::RootKey::CurrentUser, "Software\\Microsoft\\Telnet"));
  // Seven records were selected (two cache, two typed, one file, two subkeys); all but url2 count
  // as cleaned.
  EXPECT_EQ(r.selected, 7);
  EXPECT_EQ(r.cleaned, 6);
  EXPECT_EQ(gauge.back(), 86);
  EXPECT_FALSE(r.recycle_bin_emptied) << "no RecycleBin record was cleaned";

  // No copy of the removed traces is kept: no backup beside the program.
  const std::string program = m.machine().system.ProgramDirectory();
  EXPECT_FALSE(m.files().Exists(program + "\\RepairBackup"));
  for (const auto& e : m.files().List(program))
    EXPECT_FALSE(core::UpperCase(e.name).ends_with(".REG")) << e.name;
}

// A file or key whose entries are records of their own goes whole only when
// every entry is chosen; else exactly the chosen entries go (a key's values
// or subkeys one by one) or, for a file, nothing and the rows say why.
TEST(EvidenceCleanTest, AFileOrKeyGoesWholeOnlyWhenEveryEntryIsChosen) {
  // The three items cover a key of values, a key of subkeys and a single file holding three
  // entries.
  const std::string kOpenWith = std::string(test::kExplorer) + "\\otherFolder";
  const std::string kTelnet = "Software\\Microsoft\\Telnet";
  const std::string kHistory = "C:\\Users\\u\\AppData\\Mozilla\\Firefox\\Profiles\\x\\history.dat";
  const std::string kFile = "C:\\Program Files\\Corvane\\Exclude1Items.est";
  // How the second entry, b, is kept out of the clean: chosen with the others, unticked, excluded
  // after the scan, or excluded and then scanned again.
  enum class Second { Chosen, Unticked, ExcludedRow, ExcludedBeforeScan };
  struct Item {
    std::string name;
    std::function<void(EvidenceMachine&)> plant;        // entries a, b, c
    std::function<bool(EvidenceMachine&, int)> exists;  // entry 0, 1 or 2
  };
  const Item items[] = {
      {"Windows Explorer Open With History",
       [&](EvidenceMachine& m) {
         m.User(kOpenWith).String("a", "1").String("b", "2").String("c", "3");
       },
       [&](EvidenceMachine& m, int i) {
         auto key = m.machine().registry.OpenRead(core::RootKey::CurrentUser, kOpenWith);
         return key && key->Read(std::string(1, static_cast<char>('a' + i))).has_value();
       }},
      {"Telnet Menu History",
       [&](EvidenceMachine& m) {
         for (const char* h : {"a", "b", "c"}) m.User(kTelnet).Subkey(h);
       },
       [&](EvidenceMachine& m, int i) {
         // Entry i is the subkey named 'a' + i under the item's key.
         return m.machine().registry.KeyExists(
             core::RootKey::CurrentUser,
             kTelnet + "\\" + std::string(1, static_cast<char>('a' + i)));
       }},
      {"FireFoxHistory",
       [&](EvidenceMachine& m) {
         ASSERT_TRUE(m.files().PlantFile(kHistory, "(http://a/)(http://b/)(http://c/)").ok());
       },
       [&](EvidenceMachine& m, int) { return m.files().Exists(kHistory); }},
  };
  for (const Item& item : items) {
    for (Second second :
         {Second::Chosen, Second::Unticked, Second::ExcludedRow, Second::ExcludedBeforeScan}) {
      SCOPED_TRACE(item.name + " case " + std::to_string(static_cast<int>(second)));
      // Each item and case starts on a fresh machine, so an earlier clean leaves nothing behind.
      EvidenceMachine m;
      item.plant(m);
      const int category = FindEvidenceItem(item.name)->category;
      EvidenceSelection selection;
      EvidenceResults results(selection);
      results.SetContents(m.Scan({item.name}).contents);
      // Listing the root turns the three records into rows, so row 1 is the second record.
      results.ListNode(0);
      ASSERT_EQ(results.rows().size(), 3u);
      // Unticking acts on the record itself, at index 1 of the item's category.
      if (second == Second::Unticked) results.contents()[category][1].Selected = false;
      if (second == Second::ExcludedRow || second == Second::ExcludedBeforeScan) {
        // ExcludeRow writes the exclusion file and removes the row together with its record.
        ASSERT_TRUE(results.ExcludeRow(1, m.exclusions, m.files(), kFile));
      }
      // The rescan leaves b out of the records, though b still exists on the machine.
      if (second == Second::ExcludedBeforeScan) results.SetContents(m.Scan({item.name}).contents);

      TResultContents& records = results.contents()[category];
      // The clean works on the results' own contents, so Cleaned and Outcome land on the records
      // checked below.
      CleanEvidence(m.machine(), results.contents());
      const bool file = item.name == "FireFoxHistory";
      if (second == Second::Chosen) {
        for (int i = 0; i < 3; ++i) {
          EXPECT_FALSE(item.exists(m, i)) << i;
        }
        for (const TResultContent& r : records) {
          EXPECT_TRUE(r.Cleaned) << r.Outcome;
        }
        // All three entries and every record went; the checks below are for the cases that keep b.
        continue;
      }
      EXPECT_TRUE(item.exists(m, 1)) << "the entry that was not chosen";
      for (const TResultContent& r : records) {
        // The unticked record is skipped; an excluded one is no longer in the list at all.
        if (!r.Selected) continue;
        // The file also holds b, so it stays whole, and each selected record says why, in a
        // wording that depends on whether b was unticked or excluded.
        if (file) {
          EXPECT_FALSE(r.Cleaned);
          EXPECT_EQ(r.Outcome, second == Second::Unticked
                                   ? "left: history.dat holds entries that are not selected"
                                   : "left: history.dat holds entries the exclusion list keeps");
        } else {
          // A key's entries go one by one, so each selected record is cleaned and only its own
          // entry is gone; the first letter of EntryName gives the index.
          EXPECT_TRUE(r.Cleaned) << r.Outcome;
          EXPECT_FALSE(item.exists(m, r.EntryName.at(0) - 'a')) << r.EntryName;
        }
      }
    }
  }
}

TEST(EvidenceCleanTest, RecycleBinIsEmptiedOnlyForASelectedRecycleBinRecord) {
  EvidenceMachine m;
  m.User("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\RunMRU").String("a", "cmd");
  ASSERT_TRUE(m.files().PlantFile("C:\\Junk\\old.txt", "x").ok());
  ASSERT_TRUE(m.files().DeleteToRecycleBin("C:\\Junk\\old.txt").ok());
  // A file under C:\Recycled goes only when the bin is emptied.
  ASSERT_TRUE(m.files().PlantFile("C:\\Recycled\\Dc1.txt", "abc").ok());

  // Both passes run on one machine: the first leaves the RecycleBin record unticked, the second
  // ticks it.
  for (bool tick_recycle : {false, true}) {
    SCOPED_TRACE(tick_recycle);
    ResultCollections contents = m.Scan({"Run History", "RecycleBin"}).contents;
    for (TResultContent& r : contents[kWindowsSystem])
      if (r.ItemName == "RecycleBin") r.Selected = tick_recycle;
    const EvidenceCleanResult r = CleanEvidence(m.machine(), contents);
    EXPECT_EQ(r.recycle_bin_emptied, tick_recycle);
    // Emptying clears both the simulated bin list and the file planted under C:\Recycled.
    EXPECT_EQ(m.files().recycled().empty(), tick_recycle);
    EXPECT_EQ(m.files().Exists("C:\\Recycled\\Dc1.txt"), !tick_recycle);
    if (tick_recycle) {
      for (const TResultContent& rec : contents[kWindowsSystem])
        if (rec.ItemName == "RecycleBin") {
          EXPECT_TRUE(rec.Cleaned) << rec.Location;
        }
    }
  }
}

TEST(EvidenceCleanTest, ACacheEntryThatCannotBeRemovedStaysNotCleaned) {
  EvidenceMachine m;
  // The simulation refuses to delete this cookie entry once it is locked.
  m.sim().url_cache().Add({"Cookie:u@locked/", "", 0x100001});
  m.sim().url_cache().LockEntry("Cookie:u@locked/");
  ResultCollections contents = m.Scan({"Cookies"}).contents;
  const EvidenceCleanResult r = CleanEvidence(m.machine(), contents);
  EXPECT_EQ(r.cleaned, 0);
  // The record stays uncleaned and its Outcome names the denial.
  EXPECT_FALSE(contents[kInternetExplorer][0].Cleaned);
  EXPECT_NE(contents[kInternetExplorer][0].Outcome.find("access denied"), std::string::npos)
      << contents[kInternetExplorer][0].Outcome;
}

TEST(EvidenceCleanTest, FinishDropsCleanedRecordsAndRecounts) {
  EvidenceMachine m;
  m.User(kTyped).String("url1", "http://a/").String("url2", "http://b/");
  EvidenceSelection selection;
  EvidenceResults results(selection);
  results.SetContents(m.Scan({"Address Bar History"}).contents);
  // url2 is unticked, so the clean removes url1 only.
  results.contents()[kInternetExplorer][1].Selected = false;
  CleanEvidence(m.machine(), results.contents());
  // Rows are listed after the clean, so row 0 carries url1's Cleaned flag.
  results.ListNode(0);
  EXPECT_TRUE(results.rows()[0].Cleaned);
  // Dropping removes cleaned records from the rows and the contents and recounts the tree, so the
  // root's Count falls to the one record left.
  results.DropCleanedRecords();
  ASSERT_EQ(results.rows().size(), 1u);
  EXPECT_EQ(results.rows()[0].DisplayName, "http://b/");
  EXPECT_EQ(selection.node(0).Count, 1);
}

}  // namespace
}  // namespace corvane::privacy
