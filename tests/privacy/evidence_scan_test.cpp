/*
 * Exercises the evidence scan on a simulated machine. EvidenceMachine plants registry values, URL
 * cache pages and processes, and Scan returns one result list per category. An observer gets a
 * running count per item and can ask the scan to stop through the shared ScanState, which is how
 * abort is tested. The scan's contents then go to EvidenceResults, which sums counts up the
 * EvidenceSelection tree, lists rows for a node and turns ticks into summary text. The formatting
 * helpers for hint lines and size units are checked on their own.
 */
#include <gtest/gtest.h>

#include "privacy/evidence_fixture.h"
#include "privacy/evidence_model.h"

namespace corvane::privacy {
namespace {

using test::EvidenceMachine;

// Relative to the user hive: where a full key shows up in results or exclusions, test::kUserRoot
// is put in front of it.
const std::string kPaint =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Applets\\Paint\\Recent File List";

// Asks the scan to stop once the item has found `after` records.
class StopAfter : public EvidenceScanObserver {
 public:
  StopAfter(core::ScanState& state, std::string item, int after)
      : state_(state), item_(std::move(item)), after_(after) {}
  // Every callback is kept in order in counts. The stop fires only on an exact match of item name
  // and count, so an empty name with -1 never stops anything.
  void ItemCount(const EvidenceItem& item, int count) override {
    counts.push_back(count);
    // The scan sees the request after this callback returns, and test one shows that the records
    // found up to then are kept.
    if (item.name == item_ && count == after_) state_.value = core::kStopRequested;
  }
  std::vector<int> counts;

 private:
  core::ScanState& state_;
  std::string item_;
  int after_;
};

TEST(EvidenceScanTest, AbortDuringInternetExplorerKeepsWhatItFound) {
  EvidenceMachine m;
  m.User("Software\\Microsoft\\Internet Explorer\\TypedURLs")
      .String("url1", "http://a/")
      .String("url2", "http://b/")
      .String("url3", "http://c/");
  m.User(kPaint).String("File1", "C:\\a.bmp");
  m.sim().url_cache().Add({"http://page/", "", 1});
  // Stops on the second Address Bar History record.
  StopAfter stop(m.state, "Address Bar History", 2);
  const EvidenceScanResult result = m.Scan({}, &stop);
  EXPECT_TRUE(result.aborted);
  // The cache page comes first, then url1 and url2; url3 is never read because the stop is seen
  // right after count 2.
  ASSERT_EQ(result.contents[kInternetExplorer].size(), 3u) << "the cache page and two addresses";
  EXPECT_EQ(result.contents[kInternetExplorer][2].ValueData, "http://b/");
  // The Paint value planted above was never reached, so every category from index 1 up stays
  // empty.
  for (int c = 1; c < kCategoryCount; ++c) EXPECT_TRUE(result.contents[c].empty());
}

TEST(EvidenceScanTest, CountsFollowEachRecordAndTheTreeSumsThem) {
  EvidenceMachine m;
  m.User(kPaint).String("File1", "a").String("File2", "b").String("File3", "c");
  m.User("Software\\Microsoft\\Windows\\CurrentVersion\\Applets\\Wordpad\\Recent File List")
      .String("File1", "d");
  // An empty name never matches, so this observer only records the counts.
  StopAfter observer(m.state, "", -1);
  EvidenceScanResult result = m.Scan({"Paint", "WordPad"}, &observer);
  // Counts restart per item: Paint's three values give 1, 2, 3 and WordPad's single value gives 1,
  // so each is that item's running total.
  EXPECT_EQ(observer.counts, (std::vector<int>{1, 2, 3, 1}));
  EvidenceSelection selection;
  EvidenceResults results(selection);
  results.SetContents(std::move(result.contents));
  EXPECT_EQ(selection.node(ItemNodePosition(*FindEvidenceItem("Paint"))).Count, 3);
  // The category node sums its items: Paint 3 plus WordPad 1 gives 4, and the root shows the same
  // 4 because no other category found anything.
  EXPECT_EQ(selection.node(CategoryNodePosition(kWindowsSoftware)).Count, 4);
  EXPECT_EQ(selection.node(0).Count, 4);
  EXPECT_EQ(results.ResultTreeNodes(), (std::vector<int>{0, 10, 11, 12}));
}

TEST(EvidenceScanTest, ExcludedEntriesStayOutOfTheNextScan) {
  EvidenceMachine m;
  m.User(kPaint).String("File1", "C:\\a.bmp").String("File2", " C:\\b.bmp ").String("File3", "c");
  m.User("Software\\Microsoft\\Internet Explorer\\IntelliForms").String("a", "x").String("b", "y");
  m.sim().url_cache().Add({"http://keep/", "", 1});
  m.sim().url_cache().Add({"http://hide/", "", 1});
  m.exclusions.entries() = {
      {"Paint", test::kUserRoot + kPaint, "OtherName", "C:\\b.bmp"},  // trimmed, any value name
      {"Cache", "http://hide/", "", ""},
      {"AutoCompleteData",
       std::string(test::kUserRoot) + "Software\\Microsoft\\Internet Explorer\\IntelliForms", "",
       ""},
  };
  const auto result = m.Scan({"Paint", "Cache", "AutoCompleteData"});
  // File2 matches the trimmed exclusion, which leaves File1 and File3, so index 1 holds "c".
  ASSERT_EQ(result.contents[kWindowsSoftware].size(), 2u);
  EXPECT_EQ(result.contents[kWindowsSoftware][1].ValueData, "c");
  // Both IntelliForms values drop and the hidden cache URL drops, which leaves only the kept page.
  ASSERT_EQ(result.contents[kInternetExplorer].size(), 1u) << "one empty-data entry hides the key";
  // For a cache record the URL is carried in ValueName.
  EXPECT_EQ(result.contents[kInternetExplorer][0].ValueName, "http://keep/");
}

TEST(EvidenceScanTest, FirefoxIsFoundByItsExecutableName) {
  EvidenceMachine m;
  m.sim().processes().AddRunning(4, "explorer.exe");
  EXPECT_FALSE(IsFirefoxRunning(m.machine().processes));
  // explorer.exe alone does not count, and the mixed-case name does, so the executable name is
  // compared without regard to case.
  m.sim().processes().AddRunning(8, "FireFox.EXE");
  EXPECT_TRUE(IsFirefoxRunning(m.machine().processes));
}

TEST(EvidenceScanTest, HintLineAndSizeForms) {
  struct Case {
    int64_t n;
    uint64_t bytes;
    std::string hint;
    std::string number, unit;
  };
  // Zero items give an empty hint, and zero bytes drop the size phrase. 1536 / 1024 = 1.50 KB and
  // 1572864 / 1048576 = 1.50 MB, while 512 stays in Bytes. The hint says "items" even for one.
  const Case cases[] = {
      {0, 0, "", "0", "B"},
      {2, 0, "2 items found.", "0", "B"},
      {1, 512, "1 items found that can free 512 Bytes hard disk space.", "512", "B"},
      {3, 1536, "3 items found that can free 1.50 KB hard disk space.", "1.50", "KB"},
      {1, 3 * 1048576 / 2, "1 items found that can free 1.50 MB hard disk space.", "1.50", "MB"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SelectionSummaryText(c.n, c.bytes), c.hint);
    EXPECT_EQ(SizeDisplayOf(c.bytes).number, c.number);
    EXPECT_EQ(SizeDisplayOf(c.bytes).unit, c.unit);
  }
}

TEST(EvidenceScanTest, RootListsEachCategoryOnceAndTicksReachTheRecords) {
  EvidenceMachine m;
  m.User(kPaint).String("File1", "a");
  m.User("Software\\WinRAR\\ArcHistory").String("0", "C:\\a.rar");
  m.User("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Map Network Drive MRU")
      .String("a", "\\\\srv\\s");
  EvidenceSelection selection;
  EvidenceResults results(selection);
  results.SetContents(m.Scan().contents);
  // The root lists one row per record across all three categories.
  results.ListNode(0);
  ASSERT_EQ(results.rows().size(), 3u);
  // Listed with their category, Map Network Drive shows its data, WinRAR its key.
  EXPECT_EQ(results.rows()[1].DisplayName,
            test::kUserRoot + std::string("Software\\WinRAR\\ArcHistory"));
  EXPECT_EQ(results.rows()[2].DisplayName, "\\\\srv\\s");
  results.ListNode(ItemNodePosition(*FindEvidenceItem("Map Network Drive History")));
  // When the item's own node is listed, the key is shown instead of the data.
  EXPECT_NE(results.rows()[0].DisplayName, "\\\\srv\\s") << "alone it shows the key";

  // Afterwards the summary is empty, which is the zero-item hint, so nothing is ticked. The view
  // again holds the root's three rows.
  results.ToggleNode(0);
  EXPECT_EQ(results.SummaryText(), "");
  EXPECT_EQ(results.rows().size(), 3u);
  // Row 1 is the WinRAR record, and ticking it marks the second Windows software record Selected.
  results.ToggleRow(1);
  EXPECT_EQ(results.SummaryText(), "1 items found.");
  EXPECT_TRUE(results.contents()[kWindowsSoftware][1].Selected);
}

}  // namespace
}  // namespace corvane::privacy
