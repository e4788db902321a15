/*
 * Checks the fixed evidence catalog and the selection tree built on it. The catalog's four
 * categories and their item counts fix every node's place: the root at 0, then each category
 * followed by its own items. EvidenceSelection loads and saves one 0 or 1 per item name in the
 * [Evidence] section of an INI file and ticks everything when that file is missing. On load,
 * parents are derived from their items. A toggle passes a node's new state down to its children
 * without re-evaluating any parent.
 */
#include <gtest/gtest.h>

#include <set>

#include "changes/catalog_rules.h"
#include "platform/ini_files.h"
#include "privacy/evidence_model.h"
#include "regclean/test_machine.h"

namespace corvane::privacy {
namespace {

TEST(EvidenceCatalogTest, RowsAreNumberedNamedAndTiedToTheirItemsOnce) {
  // Item counts per category in category order; 8 + 16 + 15 + 10 gives the 49 checked at the end.
  const std::array<size_t, kCategoryCount> sizes = {8, 16, 15, 10};
  std::set<std::string_view> names, captions, recorded;
  std::set<int> captionless_kinds;
  for (int c = 0; c < kCategoryCount; ++c) {
    ASSERT_EQ(CategoryItems(c).size(), sizes[c]) << CategoryCaption(c);
    // Numbers restart at 1 in each category and run without gaps.
    int number = 0;
    for (const EvidenceItem& item : CategoryItems(c)) {
      SCOPED_TRACE(item.name);
      EXPECT_EQ(item.category, c);
      EXPECT_EQ(item.number, ++number);
      EXPECT_TRUE(names.insert(item.name).second) << "item names key the selection file";
      EXPECT_TRUE(recorded.insert(item.recorded_name).second) << "exclusions key on it";
      // An item without a clean caption must differ from every other captionless item by kind,
      // since the kind alone then ties its records to it.
      if (item.clean_caption.empty()) {
        EXPECT_TRUE(captionless_kinds.insert(item.kind).second) << "tied by kind alone";
      } else {
        EXPECT_TRUE(captions.insert(item.clean_caption).second) << "records are tied by it";
      }
      // The cache and the Recycle Bin know where they are without a key.
      const bool keyless = item.source == EvidenceSource::CachePages ||
                           item.source == EvidenceSource::CacheCookies ||
                           item.source == EvidenceSource::RecycleBin;
      // Every item except the three sources above needs at least one key.
      EXPECT_EQ(item.keys.empty(), keyless);
      // Each key of a registry item must be a path KeyPathProblem accepts, which it reports as an
      // empty string.
      if (item.is_registry()) {
        for (std::string_view key : item.keys) EXPECT_EQ(changes::KeyPathProblem(key), "") << key;
      }
      // An item tested against fixed data needs one fixed datum for each value name.
      if (item.tested == TestedData::Fixed) {
        EXPECT_EQ(item.fixed_data.size(), item.values.size());
      }
      // The caption is empty for exactly the kinds 4 through 9.
      EXPECT_EQ(item.clean_caption.empty(), item.kind >= 4 && item.kind <= 9);
    }
  }
  EXPECT_EQ(EvidenceCatalog().size(), 49u);
}

TEST(EvidenceCatalogTest, InternetExplorerSettingsRecordTheirOwnItemName) {
  for (std::string_view name : {"Favorites Export File", "Favorites Import Folder",
                                "AutoCompleteData", "Download Directory"}) {
    const EvidenceItem* item = FindEvidenceItem(name);
    ASSERT_NE(item, nullptr);
    // For these four, the name stored in records is the catalog name itself.
    EXPECT_EQ(item->recorded_name, name);
  }
}

TEST(EvidenceCatalogTest, TreePositionsAreFixedByTheCatalog) {
  // Positions follow from the counts: the first category at 1 with items 2 to 9, the next at 1 + 1
  // + 8 = 10 with items 11 to 26, the next at 27 with items 28 to 42, and the last at 43 with
  // items 44 to 53.
  EXPECT_EQ(CategoryNodePosition(kInternetExplorer), 1);
  EXPECT_EQ(CategoryNodePosition(kWindowsSoftware), 10);
  EXPECT_EQ(CategoryNodePosition(kWindowsSystem), 27);
  EXPECT_EQ(CategoryNodePosition(kInternetSoftware), 43);
  EXPECT_EQ(ItemNodePosition(*FindEvidenceItem("Cache")), 2);
  EXPECT_EQ(ItemNodePosition(*FindEvidenceItem("Save Directory")), 9);
  EXPECT_EQ(ItemNodePosition(*FindEvidenceItem("RecycleBin")), 42);
  EXPECT_EQ(ItemNodePosition(*FindEvidenceItem("NetscapeCache")), 53);
  // A fresh selection already holds the whole tree, and its node names and ItemAt agree with the
  // catalog positions.
  EvidenceSelection selection;
  EXPECT_EQ(selection.node(0).CategoryName, "My Computer");
  EXPECT_EQ(selection.node(27).CategoryName, "Windows System");
  EXPECT_EQ(selection.node(42).ItemName, "RecycleBin");
  EXPECT_EQ(selection.ItemAt(53)->name, "NetscapeCache");
}

// Each test starts on an empty simulated machine, so the selection file is missing until a test
// writes it.
class SelectionFileTest : public ::testing::Test {
 protected:
  const std::string file = "C:\\Program Files\\Corvane\\ScanSection.ini";
  regclean::test::TestMachine tm;
  EvidenceSelection selection;
};

TEST_F(SelectionFileTest, MissingFileTicksEverything) {
  selection.Load(tm.files(), file);
  EXPECT_EQ(selection.TickedCount(), 49);
  // Every node is ticked, categories and root included, not only the 49 items.
  for (int p = 0; p < kSelectionTreeNodes; ++p) EXPECT_TRUE(selection.node(p).Ticked) << p;
}

TEST_F(SelectionFileTest, OneUntickedItemUnticksItsCategoryAndTheRoot) {
  // Lines end in CRLF; only Cookies reads as 0, and the categories whose items the file leaves out
  // still come out ticked.
  tm.WriteText(file, "[Evidence]\r\nCookies=0\r\nPaint=1\r\n");
  selection.Load(tm.files(), file);
  EXPECT_FALSE(selection.node(ItemNodePosition(*FindEvidenceItem("Cookies"))).Ticked);
  // Loading derives parents from items, so the unticked item's category and the root come out
  // unticked.
  EXPECT_FALSE(selection.node(CategoryNodePosition(kInternetExplorer)).Ticked);
  EXPECT_FALSE(selection.node(0).Ticked);
  for (int c = 1; c < kCategoryCount; ++c)
    EXPECT_TRUE(selection.node(CategoryNodePosition(c)).Ticked);
}

TEST_F(SelectionFileTest, SaveWritesEveryItemAndTogglesFollowTheTree) {
  // Toggling a ticked item unticks it; Save then writes every catalog item, not only the one that
  // changed.
  selection.Toggle(ItemNodePosition(*FindEvidenceItem("Paint")));
  ASSERT_TRUE(selection.Save(tm.files(), file).ok());
  const formats::IniFile ini = platform::LoadIniFile(tm.files(), file);
  // "?" is the default ReadString returns, so it would expose a name that Save did not write.
  EXPECT_EQ(ini.ReadString("Evidence", "Paint", "?"), "0");
  for (const EvidenceItem& item : EvidenceCatalog())
    if (item.name != "Paint") {
      EXPECT_EQ(ini.ReadString("Evidence", item.name, "?"), "1") << item.name;
    }

  // A category passes its new state to its items only; the root to all.
  selection.Toggle(CategoryNodePosition(kWindowsSystem));
  // Paint was already unticked; the ticked Windows System category unticks its 15 items, leaving
  // 49 - 1 - 15 = 33.
  EXPECT_EQ(selection.TickedCount(), 49 - 1 - 15);
  EXPECT_TRUE(selection.node(0).Ticked) << "parents are not re-evaluated";
  // The root is still ticked, so toggling it unticks all 49 items at once.
  selection.Toggle(0);
  EXPECT_EQ(selection.TickedCount(), 0);
}

}  // namespace
}  // namespace corvane::privacy
