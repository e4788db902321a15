#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "junk/file_search.h"
#include "junk/junk_delete.h"

namespace corvane::junk {

// The results list of the junk file remover: one row per file found, ticked
// when found; the search's events build it and the finish line reports it.
class JunkResults {
 public:
  struct Row {
    FoundFile file;
    bool ticked = true;
    DeleteState state = DeleteState::NotDeleted;
  };

  enum Column { kName = 0, kLocation, kSize, kModified, kStatus, kColumnCount };

  void Clear();
  // Applies one search event: Begin clears the counters, FolderChange counts
  // a folder, Match adds a row, Abort marks the search as cancelled.
  void Apply(SearchEvent&& event);

  const std::vector<Row>& rows() const { return rows_; }
  Row& row(size_t i) { return rows_[i]; }
  size_t folder_count() const { return folders_; }
  const std::string& current_folder() const { return current_folder_; }
  bool aborted() const { return aborted_; }

  // "%d folder(s) searched and %d file(s) found - %.3f second(s)", after
  // "Search cancelled - " when the search was aborted.
  std::string FinishText(uint64_t elapsed_ms) const;
  // What the rows found add up to: "Total size of the 3 files found: 1.50 MB"
  // (folders count their files only as those are listed); the ticked part
  // follows when not all are ticked.
  std::string TotalText() const;
  uint64_t total_bytes() const { return total_bytes_; }

  // A row's text in a column: "Folder" or the size as FormatSize gives it;
  // the modification time as "yyyy-mm-dd hh:nn:ss".
  std::string Text(size_t row, int column) const;
  // Orders two rows by a column's value: size in bytes (folders first),
  // time, otherwise the text ignoring case.
  bool Less(int column, size_t a, size_t b) const;

  // The full paths of the ticked rows, in list order, and their row numbers.
  std::vector<size_t> TickedRows() const;
  std::vector<std::string> PathsOf(const std::vector<size_t>& rows) const;

 private:
  std::vector<Row> rows_;
  size_t folders_ = 0;
  uint64_t total_bytes_ = 0;
  std::string current_folder_;
  bool aborted_ = false;
};

// The search's location text: the path of each ticked tree node followed by
// ";", in tree order.
std::string LocationCriterion(const std::vector<std::string>& ticked_paths);
// The file-name criterion: the mask of each ticked types row followed by
// "; ", in list order (ticked[i] belongs to JunkPatterns()[i]).
std::string MaskCriterion(const std::vector<bool>& ticked);

}  // namespace corvane::junk
