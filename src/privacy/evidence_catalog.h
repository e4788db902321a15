#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::privacy {

inline constexpr int kCategoryCount = 4;
inline constexpr int kInternetExplorer = 0;
inline constexpr int kWindowsSoftware = 1;
inline constexpr int kWindowsSystem = 2;
inline constexpr int kInternetSoftware = 3;

// What a record stands for and how it is cleaned.
enum EvidenceKind : int {
  kFileKind = 0,            // wipe the file at Location
  kListedValueKind = 1,     // delete ValueName of the key at Location
  kValueKind = 2,           // as kListedValueKind
  kKeyKind = 3,             // delete the key at Location with everything below it
  kFirefoxHistoryKind = 4,  // kinds 4 to 9: wipe the profile file at Location
  kFirefoxCookieKind = 5,
  kFirefoxCacheKind = 6,
  kNetscapeHistoryKind = 7,
  kNetscapeCookieKind = 8,
  kNetscapeCacheKind = 9,
  kIeCacheKind = 10,   // remove the cache entry of ValueName
  kIeCookieKind = 11,  // as kIeCacheKind
};

// Where an item looks.
enum class EvidenceSource {
  ValueList,       // every value of each key in turn
  NamedValues,     // the values named in `values`, each when it exists
  SubkeyList,      // every subkey of each key in turn
  ExistingKeys,    // one record per listed key that exists
  CachePages,      // browser cache entries whose address lacks "Cookie:"
  CacheCookies,    // browser cache entries whose address holds "Cookie:"
  ShellFolder,     // the files of the folder a "Shell Folders" value names
  RecycleBin,      // the Recycle Bin folders of every fixed drive (ForEachRecycleEntry)
  ProfileHistory,  // addresses in the first `file_name` below the profile folder
  ProfileCookies,  // cookie hosts in the first `file_name` below the profile folder
  ProfileCache,    // the entries of the first folder named "Cache" below the profile folder
};

// The record field an item's rows show in the "Name" column.
enum class DisplayField {
  ValueName,
  ValueData,
  EntryName,
  Location,
  FirefoxHistoryUrl,
  FirefoxCookieHost,
  FirefoxCacheFile,
  NetscapeHistoryUrl,
  NetscapeCookieHost,
  NetscapeCacheFile,
};

// What the exclusion test compares as a registry evidence's data (the record
// keeps the same text as its ValueData, so an excluded row stays excluded).
enum class TestedData {
  ValueText,  // the value's text (empty when it is not a string)
  Empty,      // nothing
  FoundName,  // the found value's or subkey's own name
  Fixed,      // the text in fixed_data beside the value or key name
};

// One row of the catalog. Registry keys are below HKEY_CURRENT_USER.
struct EvidenceItem {
  int category = 0;
  int number = 0;                  // from 1 within the category
  std::string_view name;           // tree text and selection file key
  std::string_view clean_caption;  // ties records to the item ("" for kinds 4 to 9)
  std::string_view recorded_name;  // the records' ItemName
  std::string_view group;
  EvidenceSource source = EvidenceSource::ValueList;
  int kind = kValueKind;
  // Registry sources: the keys, in order. ShellFolder: the "Shell Folders"
  // value. Profile sources:
  // the "Shell Folders" value of the folder the search starts from.
  std::vector<std::string_view> keys;
  // NamedValues: the value names. ValueList: when not empty, the values of
  // the last key are limited to these names (compared ignoring case).
  // ExistingKeys: the ValueName of each key's record.
  std::vector<std::string_view> values;
  std::vector<std::string_view> fixed_data;  // TestedData::Fixed, beside `values`
  DisplayField display = DisplayField::ValueData;
  DisplayField category_display = DisplayField::ValueData;  // when a whole category is listed
  TestedData tested = TestedData::ValueText;
  bool name_in_entry = false;    // the found name goes to EntryName, not ValueName
  bool skip_empty = false;       // NamedValues: only values whose text is not empty
  bool strings_only = false;     // ValueList: values that are not strings are skipped
  bool subkey_location = false;  // SubkeyList: Location names the subkey itself
  // ShellFolder: files whose lower-cased name contains one of these are skipped.
  std::vector<std::string_view> skip_containing;
  std::string_view profile_folder;  // below the start folder ("\Mozilla\Firefox\Profiles")
  std::string_view file_name;       // ProfileHistory, ProfileCookies

  bool is_registry() const;
  std::string storage() const;  // "Reg" or "File"
  // Each record stands for one entry of a file or key that its clean removes
  // whole: the Firefox and Netscape history and cookie files, and the
  // history keys whose listed values or subkeys stand for the key.
  bool removes_whole() const;
};

// The category captions, in catalog and tree order.
std::string_view CategoryCaption(int category);

// The 49 items in catalog order, category by category.
std::span<const EvidenceItem> EvidenceCatalog();
// The items of one category, in order.
std::span<const EvidenceItem> CategoryItems(int category);
// nullptr when no item has that name.
const EvidenceItem* FindEvidenceItem(std::string_view name);

// Fixed positions of the selection tree: root 0, then each category node
// followed by its items.
int CategoryNodePosition(int category);
int ItemNodePosition(const EvidenceItem& item);
inline constexpr int kSelectionTreeNodes = 54;

// Node record of the selection, result and exclusion trees.
struct TSectionRec {
  int32_t Category = 0;
  int32_t Item = 0;  // from 1; 0 for category and root nodes
  std::string CategoryName;
  std::string ItemName;
  bool Ticked = true;
  int32_t Count = 0;
};

// The catalog as node records: four lists in the catalog's order, every entry
// ticked with count 0.
std::array<std::vector<TSectionRec>, kCategoryCount> BuildEvidenceCatalog();

}  // namespace corvane::privacy
