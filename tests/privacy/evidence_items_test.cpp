/*
 * Plants evidence for each catalog item on a fresh simulated machine, scans only that item and
 * checks the first record it yields: count, kind, storage, caption, recorded item name, display
 * text and location. Small Plant helpers build the planting steps, and Cases holds one case per
 * catalog item. Further tests pin record sizes, the order in which the cache folder is searched,
 * the handling of expandable strings, and that empty or missing sources add nothing.
 */
#include <gtest/gtest.h>

#include <functional>

#include "privacy/evidence_fixture.h"

namespace corvane::privacy {
namespace {

using test::EvidenceMachine;
using test::kExplorer;

using Plant = std::function<void(EvidenceMachine&)>;

// One string value under the current user.
Plant Value(std::string key, std::string name, std::string data) {
  // Captures by value, so the returned Plant keeps its own copies of the arguments.
  return [=](EvidenceMachine& m) { m.User(key).String(name, data); };
}
// Plants a two-byte binary value.
Plant Binary(std::string key, std::string name) {
  return [=](EvidenceMachine& m) { m.User(key).Binary(name, {1, 2}); };
}
// Plants an empty subkey under the key.
Plant Subkey(std::string key, std::string name) {
  return [=](EvidenceMachine& m) { m.User(key).Subkey(name); };
}
// Each planted file must succeed, or the test fails at the planting step.
Plant Files(std::vector<std::pair<std::string, std::string>> files) {
  return [=](EvidenceMachine& m) {
    for (const auto& [path, text] : files) ASSERT_TRUE(m.files().PlantFile(path, text).ok());
  };
}
// Plants a page entry with a 5-byte local file, a cookie entry whose file is not planted, and a
// visited entry without a file; the cache and cookie items both scan from this one set.
Plant Cache(std::string url, std::string file) {
  return [=](EvidenceMachine& m) {
    m.sim().url_cache().Add({"http://page.example/", "C:\\Cache\\page.htm", 1});
    m.sim().url_cache().Add({"Cookie:u@cookie.example/", "C:\\Cache\\u@cookie.txt", 0x100001});
    m.sim().url_cache().Add({"Visited: u@http://visited.example/", "", 0x200000});
    ASSERT_TRUE(m.files().PlantFile("C:\\Cache\\page.htm", "12345").ok());
    (void)url;
    (void)file;
  };
}

// Expected outcome of scanning one item on its own.
struct ItemCase {
  std::string item;
  Plant plant;
  // How many records the item's category must hold.
  size_t records;
  // Kind code of the first record.
  int kind;
  std::string item_name;  // recorded
  // Compared with DisplayText for the record.
  std::string display;    // of the first record, as the item's rows show it
  std::string location;   // of the first record
};

// Location text of a current-user key.
std::string U(const std::string& key) {
  return std::string(test::kUserRoot) + key;
}

const std::string kIe = "Software\\Microsoft\\Internet Explorer";
const std::string kMain = kIe + "\\Main";
const std::string kOffice = "Software\\Microsoft\\Office\\";
const std::string kExp = kExplorer;
const std::string kAppData = "C:\\Users\\u\\AppData";
const std::string kFirefox = kAppData + "\\Mozilla\\Firefox\\Profiles\\x.default\\";
const std::string kNetscape = kAppData + "\\Netscape\\NSB\\Profiles\\p\\";
const std::string kCookies = "# cookies\r\n.example.com\tTRUE\t/\tFALSE\t0\tid\t1\r\n";

// One planted case per catalog item and the first record it gives.
const std::vector<ItemCase>& Cases() {
  // Built once on first call. The display text is mostly the value data or the subkey name, but
  // for a few key-list items it is the key's location. The location is the key holding the entry,
  // the subkey itself for a few subkey items, or the file path for file items. Recorded names can
  // differ from the catalog name in spacing or case, as for the two cookie-file items and the last
  // cache item. Of the three Send To files only the .lnk gives a record, and the bin's INFO2 gives
  // none while both bin folders do.
  static const std::vector<ItemCase> cases = {
      // Internet Explorer.
      {"Cache", Cache("", ""), 1, 10, "Cache", "http://page.example/", "C:\\Cache\\page.htm"},
      {"Address Bar History", Value(kIe + "\\TypedURLs", "url1", "http://typed.example/"), 1, 2,
       "Address Bar History", "http://typed.example/", U(kIe + "\\TypedURLs")},
      {"Cookies", Cache("", ""), 1, 11, "Cookies", "Cookie:u@cookie.example/",
       "C:\\Cache\\u@cookie.txt"},
      {"Favorites Export File", Value(kMain, "FavoritesExportFile", "C:\\fav.htm"), 1, 2,
       "Favorites Export File", "C:\\fav.htm", U(kMain)},
      {"Favorites Import Folder", Value(kMain, "FavoritesImportFolder", "C:\\favs"), 1, 2,
       "Favorites Import Folder", "C:\\favs", U(kMain)},
      {"AutoCompleteData", Binary(kIe + "\\IntelliForms", "SPW"), 1, 1, "AutoCompleteData", "SPW",
       U(kIe + "\\IntelliForms")},
      {"Download Directory", Value(kIe, "Download Directory", "C:\\dl"), 1, 2, "Download Directory",
       "C:\\dl", U(kIe)},
      {"Save Directory", Value(kMain, "Save Directory", "C:\\save"), 1, 2, "Save Directory",
       "C:\\save", U(kMain)},
      // Windows Software.
      {"Paint",
       Value("Software\\Microsoft\\Windows\\CurrentVersion\\Applets\\Paint\\Recent File List",
             "File1", "C:\\a.bmp"),
       1, 2, "Paint", "C:\\a.bmp",
       U("Software\\Microsoft\\Windows\\CurrentVersion\\Applets\\Paint\\Recent File List")},
      {"WordPad",
       Value("Software\\Microsoft\\Windows\\CurrentVersion\\Applets\\Wordpad\\Recent File List",
             "File1", "C:\\a.doc"),
       1, 2, "WordPad", "C:\\a.doc",
       U("Software\\Microsoft\\Windows\\CurrentVersion\\Applets\\Wordpad\\Recent File List")},
      {"Media Player History_List",
       Value("Software\\Microsoft\\MediaPlayer\\Player\\RecentFileList", "File0", "C:\\a.mp3"), 1,
       2, "Media Player History_List", "C:\\a.mp3",
       U("Software\\Microsoft\\MediaPlayer\\Player\\RecentFileList")},
      {"Microsoft Frontpage Express",
       Value("Software\\Microsoft\\FrontPad\\FrontPage Editor\\Recent File List", "File1",
             "C:\\a.htm"),
       1, 2, "Microsoft Frontpage Express", "C:\\a.htm",
       U("Software\\Microsoft\\FrontPad\\FrontPage Editor\\Recent File List")},
      {"Microsoft Help Workshop",
       Value("Software\\Microsoft\\Microsoft Help Workshop\\Recent File List", "File1",
             "C:\\a.hpj"),
       1, 2, "Microsoft Help Workshop", "C:\\a.hpj",
       U("Software\\Microsoft\\Microsoft Help Workshop\\Recent File List")},
      {"Microsoft Office", Value(kOffice + "9.0\\Access\\Settings\\MRU3", "a", "C:\\db.mdb"), 1, 2,
       "Microsoft Office", "C:\\db.mdb", U(kOffice + "9.0\\Access\\Settings\\MRU3")},
      {"Microsoft Publisher",
       Value(kOffice + "Word\\Publisher\\Recent File List", "File1", "C:\\a.pub"), 1, 2,
       "Microsoft Publisher", "C:\\a.pub", U(kOffice + "Word\\Publisher\\Recent File List")},
      {"Microsoft FrontPage",
       Value("Software\\Microsoft\\FrontPage\\Editor\\Insert Image\\Recently Used URLs", "u",
             "http://img.example/"),
       1, 2, "Microsoft FrontPage", "http://img.example/",
       U("Software\\Microsoft\\FrontPage\\Editor\\Insert Image\\Recently Used URLs")},
      {"Microsoft Netmeeting", Binary("UNICODE Program Groups", "Group1"), 1, 3,
       "Microsoft Netmeeting", "Group1", U("UNICODE Program Groups")},
      {"Microsoft MSN_Messenger",
       Value("Software\\Microsoft\\MessengerService\\PhoneMRU", "p", "555-0100"), 1, 2,
       "Microsoft MSN_Messenger", "555-0100", U("Software\\Microsoft\\MessengerService\\PhoneMRU")},
      {"MSDN Project MRU_List", Value("Software\\Microsoft\\MSDN", "p", "C:\\p.vbp"), 1, 2,
       "MSDN Project MRU_List", "C:\\p.vbp", U("Software\\Microsoft\\MSDN")},
      {"WinRAR History", Value("Software\\WinRAR\\DialogEditHistory\\ExtrPath", "0", "C:\\out"), 1,
       2, "WinRAR History", U("Software\\WinRAR\\DialogEditHistory\\ExtrPath"),
       U("Software\\WinRAR\\DialogEditHistory\\ExtrPath")},
      {"WinZip History",
       [](EvidenceMachine& m) {
         // Three values are planted but only two records are expected, the first being defdir's
         // data.
         m.User("Software\\Nico Mak Computing\\WinZip\\directories")
             .String("defdir", "C:\\zip")
             .String("ExtractTo", "C:\\x")
             .String("AddDir", "C:\\add");
       },
       2, 2, "WinZip History", "C:\\zip", U("Software\\Nico Mak Computing\\WinZip\\directories")},
      {"ZipMagic History",
       Value("Software\\Mijenix\\ZipMagic\\CurrentVersion\\Zip To", "0", "C:\\z"), 1, 2,
       "ZipMagic History", U("Software\\Mijenix\\ZipMagic\\CurrentVersion\\Zip To"),
       U("Software\\Mijenix\\ZipMagic\\CurrentVersion\\Zip To")},
      {"ASPack History",
       [](EvidenceMachine& m) {
         // Only OD_FileName gives a record; the other value under the key is passed over.
         m.User("Software\\ASPack\\Options").String("OD_FileName", "C:\\p.exe").String("x", "y");
       },
       1, 2, "ASPack History", "C:\\p.exe", U("Software\\ASPack\\Options")},
      {"ACDSee History", Subkey("Software\\ACD Systems\\ACDSee", "OpenFolder"), 1, 3,
       "ACDSee History", "OpenFolder", U("Software\\ACD Systems\\ACDSee\\OpenFolder")},
      // Windows System.
      {"Run History", Value(kExp + "\\RunMRU", "a", "notepad\\1"), 1, 2, "Run History",
       "notepad\\1", U(kExp + "\\RunMRU")},
      {"Windows Send To",
       Files({{"C:\\Users\\u\\SendTo\\Mail.MAPIMail", ""},
              {"C:\\Users\\u\\SendTo\\Desk.DeskLink", ""},
              {"C:\\Users\\u\\SendTo\\Notes.lnk", "ab"}}),
       1, 0, "Windows Send To", "Notes.lnk", "C:\\Users\\u\\SendTo\\Notes.lnk"},
      {"Recent Files", Files({{"C:\\Users\\u\\Recent\\r.txt.lnk", "abc"}}), 1, 0, "Recent Files",
       "r.txt.lnk", "C:\\Users\\u\\Recent\\r.txt.lnk"},
      {"Telnet Menu History", Subkey("Software\\Microsoft\\Telnet", "host1"), 1, 3,
       "Telnet Menu History", "host1", U("Software\\Microsoft\\Telnet")},
      {"My Network Places", Subkey("Software\\Microsoft\\Telnet\\LastMachine", "pc"), 1, 3,
       "My Network Places", "pc", U("Software\\Microsoft\\Telnet\\LastMachine")},
      {"Map Network Drive History", Value(kExp + "\\Map Network Drive MRU", "a", "\\\\srv\\share"),
       1, 2, "Map Network Drive History", U(kExp + "\\Map Network Drive MRU"),
       U(kExp + "\\Map Network Drive MRU")},
      {"Windows Explorer Open With History", Value(kExp + "\\otherFolder", "x", "y"), 1, 3,
       "Windows Explorer Open With History", "x", U(kExp + "\\otherFolder")},
      {"Microsoft Management Console MRU List",
       Value("Software\\Microsoft\\Microsoft Management Console\\Recent File List", "File1",
             "C:\\a.msc"),
       1, 2, "Microsoft Management Console MRU List", "C:\\a.msc",
       U("Software\\Microsoft\\Microsoft Management Console\\Recent File List")},
      {"Regedit32 History",
       Subkey("Software\\Microsoft\\Windows\\CurrentVersion\\Applets\\Regedit", "Favorites"), 1, 3,
       "Regedit32 History", "Favorites",
       U("Software\\Microsoft\\Windows\\CurrentVersion\\Applets\\Regedit")},
      {"Start Menu Click History",
       Binary(kExp + "\\UserAssist\\{75048700-EF1F-11D0-9888-006097DEACF9}\\Count", "UEME_RUNPATH"),
       1, 3, "Start Menu Click History", "UEME_RUNPATH",
       U(kExp + "\\UserAssist\\{75048700-EF1F-11D0-9888-006097DEACF9}\\Count")},
      {"Start Menu Order History",
       Binary(kExp + "\\UserAssist\\{5E6AB780-7743-11CF-A12B-00AA004AE837}\\Count",
              "UEME_CTLSESSION"),
       1, 1, "Start Menu Order History", "UEME_CTLSESSION",
       U(kExp + "\\UserAssist\\{5E6AB780-7743-11CF-A12B-00AA004AE837}\\Count")},
      {"TrayNotify", Binary(kExp + "\\TrayNotify", "PasticonsStream"), 1, 1, "TrayNotify",
       "PasticonsStream", U(kExp + "\\TrayNotify")},
      {"ShareFolder", Subkey(kExp + "\\WorkgroupCrawler\\Shares", "srv_share"), 1, 3, "ShareFolder",
       "srv_share", U(kExp + "\\WorkgroupCrawler\\Shares\\srv_share")},
      {"Exe MUICache",
       [](EvidenceMachine& m) {
         // The DWORD value gives no record, and the row shows the string's data, not its name.
         m.User("Software\\Microsoft\\Windows\\ShellNoRoam\\MUICache")
             .Dword("LangID", 9)
             .String("C:\\a.exe", "A app");
       },
       1, 2, "Exe MUICache", "A app", U("Software\\Microsoft\\Windows\\ShellNoRoam\\MUICache")},
      {"RecycleBin",
       Files({{"C:\\Recycled\\INFO2", "i"},
              {"C:\\Recycled\\Dc1.txt", "abcd"},
              {"C:\\RECYCLER\\Dc2.txt", "x"}}),
       2, 0, "RecycleBin", "C:\\Recycled\\Dc1.txt", "C:\\Recycled\\Dc1.txt"},
      // Internet Software.
      {"Real DownLoad",
       Value("Software\\RealNetworks\\RealDownload", "f", "http://dl.example/a.zip"), 1, 2,
       "Real DownLoad", "http://dl.example/a.zip", U("Software\\RealNetworks\\RealDownload")},
      {"GetRight",
       [](EvidenceMachine& m) {
         // Two keys feed this one item: two values here and one under TypedURLs make three
         // records, listed from MRU first.
         m.User("Software\\Headlight\\GetRight\\MRU").String("1", "a").String("2", "b");
         m.User("Software\\Headlight\\GetRight\\TypedURLs").String("1", "c");
       },
       3, 2, "GetRight", "a", U("Software\\Headlight\\GetRight\\MRU")},
      {"DownloadAccelerator",
       Value("Software\\SpeedBit\\Download Accelerator\\HistoryCombo", "0", "http://x/"), 1, 2,
       "DownloadAccelerator", "http://x/",
       U("Software\\SpeedBit\\Download Accelerator\\HistoryCombo")},
      {"KazaaHistory",
       Value("Software\\Kazaa\\KaZaA Media Desktop\\Recent File List", "1", "C:\\song.mp3"), 1, 2,
       "KazaaHistory", "C:\\song.mp3", U("Software\\Kazaa\\KaZaA Media Desktop\\Recent File List")},
      {"FireFoxHistory",
       Files({{kFirefox + "history.dat", "<(a=http://a.example/)(b=http://b.example/p)>"}}), 2, 4,
       "FireFoxHistory", "http://a.example/", kFirefox + "history.dat"},
      {"FireFoxCookies", Files({{kFirefox + "cookies.txt", kCookies}}), 1, 5, "FireFox Cookies",
       "\r\n.EXAMPLE.COM\t", kFirefox + "cookies.txt"},
      {"FireFoxCache",
       Files({{"C:\\Users\\u\\Local\\Mozilla\\Firefox\\Profiles\\x\\Cache\\_CACHE_001_", "xy"}}), 1,
       6, "FireFoxCache", "C:\\Users\\u\\Local\\Mozilla\\Firefox\\Profiles\\x\\Cache\\_CACHE_001_",
       "C:\\Users\\u\\Local\\Mozilla\\Firefox\\Profiles\\x\\Cache\\_CACHE_001_"},
      {"NetscapeHistory", Files({{kNetscape + "history.dat", "(http://n.example/)"}}), 1, 7,
       "Netscape History", "http://n.example/", kNetscape + "history.dat"},
      {"NetscapeCookies", Files({{kNetscape + "cookies.txt", kCookies}}), 1, 8, "Netscape Cookies",
       "\r\n.EXAMPLE.COM\t", kNetscape + "cookies.txt"},
      {"NetscapeCache", Files({{kAppData + "\\Other\\Cache\\f1", "abc"}}), 1, 9, "netscape Cache",
       kAppData + "\\Other\\Cache\\f1", kAppData + "\\Other\\Cache\\f1"},
  };
  return cases;
}

TEST(EvidenceItemsTest, EveryItemFindsItsPlantedEvidence) {
  // Ties the table to the catalog by size, so a catalog item without a case fails here.
  ASSERT_EQ(Cases().size(), EvidenceCatalog().size()) << "one case per catalog item";
  for (const ItemCase& c : Cases()) {
    SCOPED_TRACE(c.item);
    const EvidenceItem* item = FindEvidenceItem(c.item);
    ASSERT_NE(item, nullptr);
    // A fresh machine per case, so no item's planted evidence reaches another item's scan.
    EvidenceMachine m;
    c.plant(m);
    const EvidenceScanResult result = m.Scan({c.item});
    const TResultContents& records = result.contents[item->category];
    // Counts only the records in the item's own category.
    ASSERT_EQ(records.size(), c.records);
    const TResultContent& r = records.front();
    EXPECT_TRUE(r.Selected);
    EXPECT_FALSE(r.Cleaned);
    EXPECT_EQ(r.Kind, c.kind);
    // The storage text follows the item's source: "Reg" for registry items, "File" for the rest.
    EXPECT_EQ(r.Storage, item->is_registry() ? "Reg" : "File");
    EXPECT_EQ(r.CleanCaption, item->clean_caption);
    EXPECT_EQ(r.ItemName, c.item_name);
    // DisplayText is called with false; the expected strings are the rows as the item lists them.
    EXPECT_EQ(DisplayText(r, *item, false), c.display);
    EXPECT_EQ(r.Location, c.location);
    // BelongsTo must tie the record back to the item it came from.
    EXPECT_TRUE(BelongsTo(r, *item));
    // Nothing leaks into the other categories.
    for (int other = 0; other < kCategoryCount; ++other)
      if (other != item->category) {
        // Every other category must stay empty.
        EXPECT_TRUE(result.contents[other].empty());
      }
  }
}

TEST(EvidenceItemsTest, SizesCountTheFileOrTheFoundText) {
  EvidenceMachine m;
  // The first case plants the cache set: a page with a 5-byte file, a cookie without one, and a
  // visited entry.
  Cases()[0].plant(m);
  // Adds a history file holding one address and a 4-byte file in the bin.
  Files({{kFirefox + "history.dat", "(http://a.example/)"}, {"C:\\Recycled\\Dc1.txt", "abcd"}})(m);
  const auto result = m.Scan({"Cache", "Cookies", "FireFoxHistory", "RecycleBin"});
  EXPECT_EQ(result.contents[kInternetExplorer][0].Size, 5u);   // the cached page's file
  EXPECT_EQ(result.contents[kInternetExplorer][1].Size, 0u);   // a cookie without its file
  EXPECT_EQ(result.contents[kInternetSoftware][0].Size, 17u);  // the address's length
  // The recycled file's four bytes.
  EXPECT_EQ(result.contents[kWindowsSystem][0].Size, 4u);
}

// The cache folder is the first "Cache" of a depth-first walk: a folder is
// entered as it comes, so one inside an earlier sibling wins over a later
// "Cache" child, and a name that is "Cache" in another case is walked past.
TEST(EvidenceItemsTest, CacheFolderIsTheFirstInDepthFirstWalkOrder) {
  const std::string local = "C:\\Users\\u\\Local\\";
  EvidenceMachine m;
  // A lower-case cache folder, a Cache nested inside a sibling folder, and a top-level Cache
  // holding a larger file.
  Files({{local + "Apps\\cache\\lower.bin", "x"},
         {local + "Apps\\Deep\\Cache\\deep.bin", "xy"},
         {local + "Cache\\top.bin", "xyz"}})(m);
  const auto result = m.Scan({"FireFoxCache"});
  const TResultContents& records = result.contents[kInternetSoftware];
  // One record, naming deep.bin with its 2 bytes rather than top.bin's 3.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].FirefoxCacheFile, local + "Apps\\Deep\\Cache\\deep.bin");
  EXPECT_EQ(records[0].Size, 2u);
}

// The scanners read plain string values as text; an expandable string is a
// value of another type: a listed value keeps its row without data, a
// strings-only list and a shell folder pass it over.
TEST(EvidenceItemsTest, AnExpandableStringIsNotReadAsText) {
  EvidenceMachine m;
  // File1 is expandable, so it keeps its row with empty ValueData, while File2 reads normally.
  m.User("Software\\Microsoft\\Windows\\CurrentVersion\\Applets\\Paint\\Recent File List")
      .ExpandString("File1", "%USERPROFILE%\\a.bmp")
      .String("File2", "C:\\b.bmp");
  // Of the two MUICache values only the plain string gives a record.
  m.User("Software\\Microsoft\\Windows\\ShellNoRoam\\MUICache")
      .ExpandString("%windir%\\x.exe", "X")
      .String("C:\\y.exe", "Y");
  // Replaces the fixture's Recent folder value with an expandable string, so Recent Files finds no
  // folder and the planted r.lnk gives no record.
  m.User(std::string(kExplorer) + "\\Shell Folders").ExpandString("Recent", "C:\\Users\\u\\Recent");
  Files({{"C:\\Users\\u\\Recent\\r.lnk", "abc"}})(m);
  const auto result = m.Scan({"Paint", "Exe MUICache", "Recent Files"});
  const TResultContents& software = result.contents[kWindowsSoftware];
  ASSERT_EQ(software.size(), 2u);
  EXPECT_EQ(software[0].ValueName, "File1");
  EXPECT_EQ(software[0].ValueData, "");
  EXPECT_EQ(software[1].ValueData, "C:\\b.bmp");
  const TResultContents& system = result.contents[kWindowsSystem];
  // The only system record is the MUICache string, so Recent Files added nothing.
  ASSERT_EQ(system.size(), 1u);
  EXPECT_EQ(system[0].ValueName, "C:\\y.exe");
}

TEST(EvidenceItemsTest, EmptyAndMissingSourcesAddNothing) {
  EvidenceMachine m;
  // Empty strings in values that would otherwise give records.
  m.User(kMain).String("FavoritesExportFile", "").String("Save Directory", "");
  m.User("Software\\ASPack\\Options").String("OD_FileName", "");
  // A cookies.txt only under another program's folder; history.dat for Firefox.
  Files({{kFirefox + "history.dat", "(http://a.example/)"}})(m);
  // Scan() with no names ticks every catalog item.
  const auto result = m.Scan();
  int total = 0;
  // Sums the records over all categories.
  for (const auto& c : result.contents) total += static_cast<int>(c.size());
  EXPECT_EQ(total, 1) << "only the Firefox history address";
  // The full scan also ran to its end.
  EXPECT_FALSE(result.aborted);
}

}  // namespace
}  // namespace corvane::privacy
