#include "privacy/evidence_catalog.h"

namespace corvane::privacy {
namespace {

using S = EvidenceSource;
using D = DisplayField;
using T = TestedData;

constexpr std::string_view kIe = "Internet Explorer";
constexpr std::string_view kWindows = "Microsoft Windows";
constexpr std::string_view kInternet = "Internet SoftWare";
#define EXPLORER "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer"
#define OFFICE "Software\\Microsoft\\Office\\"
#define FP_OPEN_FIND "\\Common\\Open Find\\Microsoft FrontPage\\Settings\\"

// A recent-file list: every value of the keys, its text tested and shown.
EvidenceItem Mru(int category, int number, std::string_view name, std::string_view caption,
                 std::string_view group, std::vector<std::string_view> keys,
                 D display = D::ValueData) {
  return {.category = category,
          .number = number,
          .name = name,
          .clean_caption = caption,
          .recorded_name = name,
          .group = group,
          .keys = std::move(keys),
          .display = display};
}

// A Windows history key whose listed values or subkeys stand for the whole
// key: cleaning one record deletes the key.
EvidenceItem WholeKey(int category, int number, std::string_view name, std::string_view caption,
                      S source, std::string_view key, T tested) {
  return {.category = category,
          .number = number,
          .name = name,
          .clean_caption = caption,
          .recorded_name = name,
          .group = kWindows,
          .source = source,
          .kind = kKeyKind,
          .keys = {key},
          .display = D::EntryName,
          .category_display = D::EntryName,
          .tested = tested,
          .name_in_entry = true};
}

// A single Internet Explorer setting, recorded when its text is not empty.
EvidenceItem IeSetting(int number, std::string_view name, std::string_view caption,
                       std::string_view key, std::string_view value) {
  return {.category = kInternetExplorer,
          .number = number,
          .name = name,
          .clean_caption = caption,
          .recorded_name = name,
          .group = kIe,
          .source = S::NamedValues,
          .keys = {key},
          .values = {value},
          .skip_empty = true};
}

EvidenceItem Profile(int number, std::string_view name, std::string_view recorded, S source,
                     int kind, std::string_view start, std::string_view folder,
                     std::string_view file, D display) {
  return {.category = kInternetSoftware,
          .number = number,
          .name = name,
          .recorded_name = recorded,
          .source = source,
          .kind = kind,
          .keys = {start},
          .display = display,
          .category_display = display,
          .profile_folder = folder,
          .file_name = file};
}

std::vector<EvidenceItem> MakeCatalog() {
  const std::string_view kIeKey = "Software\\Microsoft\\Internet Explorer";
  const std::string_view kIeMain = "Software\\Microsoft\\Internet Explorer\\Main";
  std::vector<EvidenceItem> c;

  // Internet Explorer.
  c.push_back({.category = kInternetExplorer,
               .number = 1,
               .name = "Cache",
               .clean_caption = "Clean IE Cache",
               .recorded_name = "Cache",
               .group = "IE Cache",
               .source = S::CachePages,
               .kind = kIeCacheKind,
               .display = D::ValueName,
               .category_display = D::ValueName});
  c.push_back(Mru(kInternetExplorer, 2, "Address Bar History", "Clean Address Bar History",
                  "IE Address Bar History", {"Software\\Microsoft\\Internet Explorer\\TypedURLs"}));
  c.push_back({.category = kInternetExplorer,
               .number = 3,
               .name = "Cookies",
               .clean_caption = "Clean IE Cookies",
               .recorded_name = "Cookies",
               .group = "IE Cookies",
               .source = S::CacheCookies,
               .kind = kIeCookieKind,
               .display = D::ValueName,
               .category_display = D::ValueName});
  c.push_back(IeSetting(4, "Favorites Export File", "Clean Favorites Export File", kIeMain,
                        "FavoritesExportFile"));
  c.push_back(IeSetting(5, "Favorites Import Folder", "Clean Favorites Import Folder", kIeMain,
                        "FavoritesImportFolder"));
  c.push_back({.category = kInternetExplorer,
               .number = 6,
               .name = "AutoCompleteData",
               .clean_caption = "AutoComplete Form Data",
               .recorded_name = "AutoCompleteData",
               .group = kIe,
               .kind = kListedValueKind,
               .keys = {"Software\\Microsoft\\Internet Explorer\\IntelliForms"},
               .display = D::ValueName,
               .category_display = D::ValueName,
               .tested = T::Empty});
  c.push_back(
      IeSetting(7, "Download Directory", "Clean Download Directory", kIeKey, "Download Directory"));
  c.push_back(IeSetting(8, "Save Directory", "Clean Save Directory", kIeMain, "Save Directory"));

  // Windows Software.
  const int ws = kWindowsSoftware;
  c.push_back(
      Mru(ws, 1, "Paint", "Clean Paint History", kWindows,
          {"Software\\Microsoft\\Windows\\CurrentVersion\\Applets\\Paint\\Recent File List"}));
  c.push_back(
      Mru(ws, 2, "WordPad", "Clean WordPad History", kWindows,
          {"Software\\Microsoft\\Windows\\CurrentVersion\\Applets\\Wordpad\\Recent File List"}));
  c.push_back(Mru(ws, 3, "Media Player History_List", "Clean Windows Media Player", kWindows,
                  {"Software\\Microsoft\\MediaPlayer\\Player\\RecentFileList"}));
  c.push_back(Mru(ws, 4, "Microsoft Frontpage Express", "Clean Frontpage Express History", kWindows,
                  {"Software\\Microsoft\\FrontPad\\FrontPage Editor\\Recent File List"}));
  c.push_back(Mru(ws, 5, "Microsoft Help Workshop", "Clean Microsoft Help Workshop History",
                  kWindows, {"Software\\Microsoft\\Microsoft Help Workshop\\Recent File List"}));
  c.push_back(
      Mru(ws, 6, "Microsoft Office", "Clean Microsoft Office", kWindows,
          {OFFICE "9.0\\Access\\Settings\\MRUFlags5", OFFICE "9.0\\Access\\Settings\\MRUFlags4",
           OFFICE "9.0\\Access\\Settings\\MRUFlags3", OFFICE "9.0\\Access\\Settings\\MRUFlags2",
           OFFICE "9.0\\Access\\Settings\\MRUFlags1", OFFICE "9.0\\Access\\Settings\\MRU5",
           OFFICE "9.0\\Access\\Settings\\MRU4", OFFICE "9.0\\Access\\Settings\\MRU3",
           OFFICE "9.0\\Access\\Settings\\MRU2", OFFICE "9.0\\Access\\Settings\\MRU1"}));
  c.push_back(Mru(
      ws, 7, "Microsoft Publisher", "Clean Microsoft Publisher", kWindows,
      {OFFICE "9.0\\Publisher\\Recent File List", OFFICE "Access\\Publisher\\Recent File List",
       OFFICE "Outlook\\Publisher\\Recent File List", OFFICE "Word\\Publisher\\Recent File List"}));
  c.push_back(Mru(ws, 8, "Microsoft FrontPage", "Clean Microsoft FrontPage", kWindows,
                  {OFFICE "9.0" FP_OPEN_FIND "Open File\\File Name MRU",
                   OFFICE "Access" FP_OPEN_FIND "Open File\\File Name MRU",
                   OFFICE "Outlook" FP_OPEN_FIND "Open File\\File Name MRU",
                   OFFICE "Word" FP_OPEN_FIND "Open File\\File Name MRU",
                   "Software\\Microsoft\\FrontPage\\Explorer\\FrontPage Explorer\\Recent Web List",
                   "Software\\Microsoft\\FrontPage\\Explorer\\FrontPage Explorer\\Recent File List",
                   "Software\\Microsoft\\FrontPage\\Editor\\Recently Used URLs",
                   OFFICE "9.0" FP_OPEN_FIND "Open Web\\File Name MRU",
                   OFFICE "Access" FP_OPEN_FIND "Open Web\\File Name MRU",
                   OFFICE "Outlook" FP_OPEN_FIND "Open Web\\File Name MRU",
                   OFFICE "Word" FP_OPEN_FIND "Open Web\\File Name MRU",
                   OFFICE "9.0" FP_OPEN_FIND "Save As\\File Name MRU",
                   OFFICE "Access" FP_OPEN_FIND "Save As\\File Name MRU",
                   OFFICE "Outlook" FP_OPEN_FIND "Save As\\File Name MRU",
                   OFFICE "Word" FP_OPEN_FIND "Save As\\File Name MRU",
                   "Software\\Microsoft\\FrontPage\\Editor\\Insert Hyperlink\\Recently Used URLs",
                   "Software\\Microsoft\\FrontPage\\Editor\\Insert Image\\Recently Used URLs"}));
  EvidenceItem netmeeting = WholeKey(ws, 9, "Microsoft Netmeeting", "Clean Microsoft Netmeeting",
                                     S::ValueList, "UNICODE Program Groups", T::Empty);
  netmeeting.name_in_entry = false;
  netmeeting.display = netmeeting.category_display = D::ValueName;
  c.push_back(netmeeting);
  c.push_back(Mru(ws, 10, "Microsoft MSN_Messenger", "Clean Microsoft MSN Messenger", kWindows,
                  {"Software\\Microsoft\\MessengerService\\PhoneMRU"}));
  c.push_back(Mru(ws, 11, "MSDN Project MRU_List", "Clean MSDN Project MRU List", kWindows,
                  {"Software\\Microsoft\\MSDN"}));
  c.push_back(Mru(ws, 12, "WinRAR History", "Clean WinRAR History", kWindows,
                  {"Software\\WinRAR\\ArcHistory", "Software\\WinRAR\\DialogEditHistory\\ExtrPath"},
                  D::Location));
  c.back().category_display = D::Location;
  EvidenceItem winzip = Mru(ws, 13, "WinZip History", "Clean WinZip History", kWindows,
                            {"Software\\Nico Mak Computing\\WinZip\\extract",
                             "Software\\Nico Mak Computing\\WinZip\\filemenu",
                             "Software\\Nico Mak Computing\\WinZip\\directories"});
  winzip.values = {"DefDir", "ExtractTo", "extract"};
  c.push_back(winzip);
  c.push_back(Mru(ws, 14, "ZipMagic History", "Clean ZipMagic History", kWindows,
                  {"Software\\Mijenix\\ZipMagic\\CurrentVersion\\Recent",
                   "Software\\Mijenix\\ZipMagic\\CurrentVersion\\Archive Manager\\UnZip To",
                   "Software\\Mijenix\\ZipMagic\\CurrentVersion\\Zip To"},
                  D::Location));
  c.push_back({.category = ws,
               .number = 15,
               .name = "ASPack History",
               .clean_caption = "Clean ASPack History",
               .recorded_name = "ASPack History",
               .group = kWindows,
               .source = S::NamedValues,
               .keys = {"Software\\ASPack\\Options"},
               .values = {"OD_FileName"},
               .skip_empty = true});
  c.push_back({.category = ws,
               .number = 16,
               .name = "ACDSee History",
               .clean_caption = "Clean ACDSee History",
               .recorded_name = "ACDSee History",
               .group = kWindows,
               .source = S::ExistingKeys,
               .kind = kKeyKind,
               .keys = {"Software\\ACD Systems\\ACDSee\\LastFolder",
                        "Software\\ACD Systems\\ACDSee\\OpenFolder"},
               .values = {"LastFolder", "OpenFolder"},
               .fixed_data = {"", "OpenFolder"},
               .display = D::ValueName,
               .category_display = D::ValueName,
               .tested = T::Fixed});

  // Windows System.
  const int sy = kWindowsSystem;
  c.push_back(Mru(sy, 1, "Run History", "Clean RunMRU", kWindows, {EXPLORER "\\RunMRU"}));
  c.push_back({.category = sy,
               .number = 2,
               .name = "Windows Send To",
               .clean_caption = "Clean Windows Send To",
               .recorded_name = "Windows Send To",
               .group = kWindows,
               .source = S::ShellFolder,
               .kind = kFileKind,
               .keys = {"SendTo"},
               .display = D::ValueName,
               .category_display = D::ValueName,
               .skip_containing = {".desklink", ".mapimail", ".mydocs"}});
  c.push_back({.category = sy,
               .number = 3,
               .name = "Recent Files",
               .clean_caption = "Clean Windows Recent Documents Files",
               .recorded_name = "Recent Files",
               .group = kWindows,
               .source = S::ShellFolder,
               .kind = kFileKind,
               .keys = {"Recent"},
               .display = D::ValueName,
               .category_display = D::ValueName});
  c.push_back(WholeKey(sy, 4, "Telnet Menu History", "Clean Telnet Menu History", S::SubkeyList,
                       "Software\\Microsoft\\Telnet", T::Empty));
  c.push_back(WholeKey(sy, 5, "My Network Places", "Clean My Network Places", S::SubkeyList,
                       "Software\\Microsoft\\Telnet\\LastMachine", T::Empty));
  c.push_back(Mru(sy, 6, "Map Network Drive History", "Clean Map Network Drive MRU", kWindows,
                  {EXPLORER "\\Map Network Drive MRU"}, D::Location));
  c.push_back(WholeKey(sy, 7, "Windows Explorer Open With History",
                       "Clean Windows Explorer Open With History", S::ValueList,
                       EXPLORER "\\otherFolder", T::FoundName));
  c.push_back(Mru(sy, 8, "Microsoft Management Console MRU List",
                  "Clean Microsoft Management Console MRU List", kWindows,
                  {"Software\\Microsoft\\Microsoft Management Console\\Recent File List"}));
  c.push_back(WholeKey(sy, 9, "Regedit32 History", "Clean Regedit32 History", S::SubkeyList,
                       "Software\\Microsoft\\Windows\\CurrentVersion\\Applets\\Regedit", T::Empty));
  c.push_back(WholeKey(
      sy, 10, "Start Menu Click History", "Clean Start Menu Click History", S::ValueList,
      EXPLORER "\\UserAssist\\{75048700-EF1F-11D0-9888-006097DEACF9}\\Count", T::FoundName));
  c.push_back({.category = sy,
               .number = 11,
               .name = "Start Menu Order History",
               .clean_caption = "Clean Start Menu Order History",
               .recorded_name = "Start Menu Order History",
               .group = kWindows,
               .kind = kListedValueKind,
               .keys = {EXPLORER "\\UserAssist\\{5E6AB780-7743-11CF-A12B-00AA004AE837}\\Count"},
               .display = D::ValueName,
               .category_display = D::ValueName,
               .tested = T::FoundName});
  c.push_back({.category = sy,
               .number = 12,
               .name = "TrayNotify",
               .clean_caption = "Clean TrayNotify History",
               .recorded_name = "TrayNotify",
               .group = kWindows,
               .source = S::NamedValues,
               .kind = kListedValueKind,
               .keys = {EXPLORER "\\TrayNotify"},
               .values = {"IconStreams", "PasticonsStream"},
               .fixed_data = {"", "PasticonsStream"},
               .display = D::ValueName,
               .category_display = D::ValueName,
               .tested = T::Fixed});
  EvidenceItem shares = WholeKey(sy, 13, "ShareFolder", "Clean ShareFolder", S::SubkeyList,
                                 EXPLORER "\\WorkgroupCrawler\\Shares", T::Empty);
  shares.subkey_location = true;
  c.push_back(shares);
  EvidenceItem muicache = Mru(sy, 14, "Exe MUICache", "Clean Windows MUICache", kWindows,
                              {"Software\\Microsoft\\Windows\\ShellNoRoam\\MUICache"});
  muicache.strings_only = true;
  c.push_back(muicache);
  c.push_back({.category = sy,
               .number = 15,
               .name = "RecycleBin",
               .clean_caption = "Clean RecycleBin",
               .recorded_name = "RecycleBin",
               .group = kWindows,
               .source = S::RecycleBin,
               .kind = kFileKind,
               .display = D::ValueName,
               .category_display = D::ValueName});

  // Internet Software.
  const int is = kInternetSoftware;
  c.push_back(Mru(is, 1, "Real DownLoad", "Clean RealDownload", kInternet,
                  {"Software\\RealNetworks\\RealDownload"}));
  c.push_back(
      Mru(is, 2, "GetRight", "Clean GetRight MRU Info", kInternet,
          {"Software\\Headlight\\GetRight\\MRU", "Software\\Headlight\\GetRight\\TypedURLs"}));
  c.push_back(Mru(is, 3, "DownloadAccelerator", "Clean Download Accelerator", kInternet,
                  {"Software\\SpeedBit\\Download Accelerator\\FileList",
                   "Software\\SpeedBit\\Download Accelerator\\HistoryCombo"}));
  c.push_back(Mru(is, 4, "KazaaHistory", "Clean Kazaa History", kInternet,
                  {"Software\\Kazaa\\Kazaa Lite\\Recent File List",
                   "Software\\Kazaa\\KaZaA Media Desktop\\Recent File List"}));
  c.push_back(Profile(5, "FireFoxHistory", "FireFoxHistory", S::ProfileHistory, kFirefoxHistoryKind,
                      "AppData", "\\Mozilla\\Firefox\\Profiles", "history.dat",
                      D::FirefoxHistoryUrl));
  c.push_back(Profile(6, "FireFoxCookies", "FireFox Cookies", S::ProfileCookies, kFirefoxCookieKind,
                      "AppData", "\\Mozilla\\Firefox\\Profiles", "cookies.txt",
                      D::FirefoxCookieHost));
  c.push_back(Profile(7, "FireFoxCache", "FireFoxCache", S::ProfileCache, kFirefoxCacheKind,
                      "Local AppData", "", "", D::FirefoxCacheFile));
  c.push_back(Profile(8, "NetscapeHistory", "Netscape History", S::ProfileHistory,
                      kNetscapeHistoryKind, "AppData", "\\Netscape\\NSB\\Profiles", "history.dat",
                      D::NetscapeHistoryUrl));
  c.push_back(Profile(9, "NetscapeCookies", "Netscape Cookies", S::ProfileCookies,
                      kNetscapeCookieKind, "AppData", "\\Netscape\\NSB\\Profiles", "cookies.txt",
                      D::NetscapeCookieHost));
  c.push_back(Profile(10, "NetscapeCache", "netscape Cache", S::ProfileCache, kNetscapeCacheKind,
                      "AppData", "", "", D::NetscapeCacheFile));
  return c;
}

const std::vector<EvidenceItem>& Catalog() {
  static const std::vector<EvidenceItem> catalog = MakeCatalog();
  return catalog;
}

}  // namespace

bool EvidenceItem::is_registry() const {
  switch (source) {
    case S::ValueList:
    case S::NamedValues:
    case S::SubkeyList:
    case S::ExistingKeys:
      return true;
    default:
      return false;
  }
}

bool EvidenceItem::removes_whole() const {
  if (source == S::ProfileHistory || source == S::ProfileCookies) return true;
  return kind == kKeyKind && !subkey_location &&
         (source == S::ValueList || source == S::SubkeyList);
}

std::string EvidenceItem::storage() const {
  return is_registry() ? "Reg" : "File";
}

std::string_view CategoryCaption(int category) {
  static constexpr std::array<std::string_view, kCategoryCount> kCaptions = {
      "Internet Explorer", "Windows Software", "Windows System", "Internet Software"};
  return category >= 0 && category < kCategoryCount ? kCaptions[category] : std::string_view{};
}

std::span<const EvidenceItem> EvidenceCatalog() {
  return Catalog();
}

std::span<const EvidenceItem> CategoryItems(int category) {
  const auto& all = Catalog();
  size_t first = 0;
  while (first < all.size() && all[first].category != category) ++first;
  size_t last = first;
  while (last < all.size() && all[last].category == category) ++last;
  return std::span<const EvidenceItem>(all).subspan(first, last - first);
}

const EvidenceItem* FindEvidenceItem(std::string_view name) {
  for (const EvidenceItem& item : Catalog())
    if (item.name == name) return &item;
  return nullptr;
}

int CategoryNodePosition(int category) {
  int position = 1;
  for (int c = 0; c < category; ++c) position += 1 + static_cast<int>(CategoryItems(c).size());
  return position;
}

int ItemNodePosition(const EvidenceItem& item) {
  return CategoryNodePosition(item.category) + item.number;
}

std::array<std::vector<TSectionRec>, kCategoryCount> BuildEvidenceCatalog() {
  std::array<std::vector<TSectionRec>, kCategoryCount> lists;
  for (const EvidenceItem& item : Catalog()) {
    lists[item.category].push_back({.Category = item.category,
                                    .Item = item.number,
                                    .CategoryName = std::string(CategoryCaption(item.category)),
                                    .ItemName = std::string(item.name),
                                    .Ticked = true,
                                    .Count = 0});
  }
  return lists;
}

}  // namespace corvane::privacy
