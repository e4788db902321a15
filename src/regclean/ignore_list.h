#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/shared_functions.h"
#include "platform/file_system.h"
#include "regclean/records.h"

namespace corvane::regclean {

// The problems the user asked not to see again, as the checks test them.
class TIgnoreContents {
 public:
  int Add();
  app::IgnoreEntry& Items(int index) { return items_.at(static_cast<size_t>(index)); }
  const app::IgnoreEntry& Items(int index) const { return items_.at(static_cast<size_t>(index)); }
  int Count() const { return static_cast<int>(items_.size()); }
  void Clear() { items_.clear(); }
  const std::vector<app::IgnoreEntry>& entries() const { return items_; }

 private:
  std::vector<app::IgnoreEntry> items_;
};

// One line of the ignore-list file: "category|key path|value name".
app::IgnoreEntry ParseIgnoreLine(std::string_view line);

// Reads the file into list (cleared first); a missing file gives no entries.
void LoadIgnoreList(platform::FileSystem& fs, std::string_view file, TIgnoreContents& list);

// Appends one line, creating the file when missing. Texts holding a line
// break are refused: they would split into lines that ignore other problems.
bool AppendIgnoreEntry(platform::FileSystem& fs, std::string_view file, std::string_view category,
                       std::string_view key_path, std::string_view value_name);

// "Add to ignore list" over all checked problems: each checked record is
// written with its section's caption and leaves its collection; the records
// that stay become checked. Returns the number of entries written.
int AddCheckedToIgnoreList(platform::FileSystem& fs, std::string_view file,
                           SectionContents& contents);

// "Add to Ignore List" of one problem (section 1..17, index in its collection):
// writes its entry and removes the record. False when nothing was written.
bool AddProblemToIgnoreList(platform::FileSystem& fs, std::string_view file,
                            SectionContents& contents, int section, int index);

// The Exclude page: one row per non-blank line of the file.
class ExcludePageModel {
 public:
  struct Row {
    std::string category;  // before the first "|"
    std::string key_path;  // the text after "category|", up to the next "|"
    size_t line = 0;       // index into lines()
  };

  void Load(platform::FileSystem& fs, std::string_view file);
  const std::vector<Row>& rows() const { return rows_; }
  const std::vector<std::string>& lines() const { return lines_; }

  // Removes the row's line and rewrites the file. The file is replaced in one
  // step, so a failed write leaves the file and the row as they were.
  bool RemoveRow(platform::FileSystem& fs, std::string_view file, int row);
  // Deletes the file; only then empties the list and leaves an empty file.
  // Without a file nothing changes.
  bool ClearAll(platform::FileSystem& fs, std::string_view file);

 private:
  void BuildRows();
  std::vector<std::string> lines_;
  std::vector<Row> rows_;
};

}  // namespace corvane::regclean
