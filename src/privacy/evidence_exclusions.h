#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace corvane::privacy {

inline constexpr std::string_view kExclusionFileName = "Exclude1Items.est";

struct TExcludeContentItem {
  std::string ItemName;
  std::string Location;   // key path with root name, file path or web address
  std::string ValueName;  // "" for address and file entries
  std::string ValueData;  // "" for address and file entries

  friend bool operator==(const TExcludeContentItem&, const TExcludeContentItem&) = default;
};

// One line of the file, without its CR LF: "ItemName|Location!ValueName<ValueData".
// An entry whose texts hold "|", "!", "<", "%" or a line break could not be
// split back, so its line starts with "%" and those characters in the three
// last texts are written as "%7C", "%21", "%3C", "%25", "%0D", "%0A". An item
// name never starts with "%", so a plain line is read exactly as written.
std::string ExclusionLine(const TExcludeContentItem& entry);
// Splits at the first "|", "!" and "<"; missing fields stay empty.
TExcludeContentItem ParseExclusionLine(std::string_view line);

// What an edit of the list did. When the file could not be written, saved
// says why and the list is left as it was before the edit.
struct ExclusionEdit {
  bool changed = false;  // Add: the entry was new; Remove, Modify: an entry matched
  platform::Status saved;

  bool ok() const { return saved.ok(); }
};

// The exclusion list the scanners consult.
class TExcludeContents {
 public:
  const std::vector<TExcludeContentItem>& entries() const { return entries_; }
  std::vector<TExcludeContentItem>& entries() { return entries_; }

  // Empties the list and reads the file; a missing file gives an empty list.
  // A file there that could not be read (no regular file, past the size of
  // a list, in use) gives an empty list and its failure, and the edits below
  // then refuse to write over it with that failure.
  platform::Status Load(platform::FileSystem& fs, std::string_view file);
  // Writes every entry as one line, replacing the file.
  platform::Status Save(platform::FileSystem& fs, std::string_view file) const;

  // Some entry has this item name and location.
  bool IsLocationExcluded(std::string_view item_name, std::string_view location) const;
  // Some entry has this item name and location and data equal to this data,
  // both trimmed of surrounding blanks; the value name takes no part.
  bool IsValueExcluded(std::string_view item_name, std::string_view key_path,
                       std::string_view value_name, std::string_view data) const;

  // Adds the entry and rewrites the file unless the same four texts are
  // already there (then changed is false and nothing is written). The whole
  // list is written, so an entry never runs into a last line that lacks its
  // line break.
  ExclusionEdit Add(platform::FileSystem& fs, std::string_view file,
                    const TExcludeContentItem& entry);
  // Removes the first entry with this item name whose shown name
  // (ShownName) is name, and rewrites the file; changed is false when none
  // matched.
  ExclusionEdit Remove(platform::FileSystem& fs, std::string_view file, std::string_view item_name,
                       std::string_view name);
  // Gives the first entry with this item name whose shown name is name the
  // new text in the field it shows (ValueData when set, else Location), and
  // rewrites the file; changed is false when none matched.
  ExclusionEdit Modify(platform::FileSystem& fs, std::string_view file, std::string_view item_name,
                       std::string_view name, std::string_view new_text);

  // Entries with this item name.
  int CountFor(std::string_view item_name) const;

 private:
  // Writes the edited list; when that fails the list is put back as before.
  ExclusionEdit Commit(platform::FileSystem& fs, std::string_view file,
                       std::vector<TExcludeContentItem> before);

  std::vector<TExcludeContentItem> entries_;
  platform::Status load_failure_;
};

// Says that the list's file could not be written and the edit was undone.
std::string ExclusionNotSavedText(std::string_view file, std::string_view why);

// The exclusion page's "Name": ValueData when it is not empty, else Location.
std::string ShownName(const TExcludeContentItem& entry);

// The entry the "Exclude" action makes from a result row, keyed by what the
// item's scan compares: a cache page or cookie by its address (the row's
// ValueName), a history address or cookie host of a profile file by its
// display text (the row's Location is the whole file), every other row by
// its three texts.
TExcludeContentItem EntryForRow(std::string_view item_name, std::string_view display_name,
                                std::string_view value_name, std::string_view value_data,
                                std::string_view location);

}  // namespace corvane::privacy
