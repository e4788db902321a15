/*
 * Keeps the junk search's result rows and counters, built by Apply from the search's events in
 * order. The same data is turned into list cell texts, a sort order, the finish and total lines,
 * and the paths of ticked rows. TickedRows yields row numbers and PathsOf maps them to full paths
 * in the same order, so a report by position can be matched back to its row. Clear is the only
 * step that drops rows.
 */
#include "junk/junk_results.h"

#include <cstdio>

#include "app/shared_functions.h"
#include "core/text.h"
#include "junk/junk_patterns.h"

namespace corvane::junk {

// Assigning a default-constructed object resets every field, rows and cancelled flag included.
void JunkResults::Clear() {
  *this = JunkResults{};
}

void JunkResults::Apply(SearchEvent&& event) {
  switch (event.kind) {
    case SearchEventKind::Begin:
      // Begin leaves rows_ and total_bytes_ alone, so an earlier search's rows remain unless Clear
      // ran first.
      folders_ = 0;
      aborted_ = false;
      break;
    case SearchEventKind::FolderChange:
      ++folders_;
      // event.folder is dereferenced, so a FolderChange event must carry a folder.
      current_folder_ = *event.folder;
      break;
    case SearchEventKind::Match:
      // A folder match adds a row but no bytes, so total_bytes_ counts files only.
      if (!event.file.is_folder) total_bytes_ += event.file.size;
      // A new row starts ticked, with the {} giving DeleteState::NotDeleted.
      rows_.push_back({std::move(event.file), true, {}});
      break;
    case SearchEventKind::Abort:
      aborted_ = true;
      break;
    case SearchEventKind::Unreadable:  // the command line reports these itself
    case SearchEventKind::Finish:
      break;
  }
}

std::string JunkResults::FinishText(uint64_t elapsed_ms) const {
  // snprintf truncates at 160 characters rather than writing past the buffer.
  char text[160];
  std::snprintf(text, sizeof text, "%zu folder(s) searched and %zu file(s) found - %.3f second(s)",
                folders_, rows_.size(), static_cast<double>(elapsed_ms) / 1000.0);
  return aborted_ ? "Search cancelled - " + std::string(text) : std::string(text);
}

std::string JunkResults::TotalText() const {
  size_t files = 0, ticked = 0;
  uint64_t ticked_bytes = 0;
  for (const Row& r : rows_) {
    if (r.file.is_folder) continue;
    ++files;
    if (r.ticked) {
      ++ticked;
      ticked_bytes += r.file.size;
    }
  }
  std::string text = "Total size of the " + std::to_string(files) +
                     (files == 1 ? " file" : " files") + " found: " + app::FormatSize(total_bytes_);
  // With 3 files of which 2 are ticked, " (2 ticked: ...)" is appended; with all ticked, nothing
  // is.
  if (ticked != files)
    text += " (" + std::to_string(ticked) + " ticked: " + app::FormatSize(ticked_bytes) + ")";
  return text;
}

std::string JunkResults::Text(size_t i, int column) const {
  // The row index is not checked and must be below rows().size().
  const Row& r = rows_[i];
  switch (column) {
    case kName:
      return r.file.name;
    case kLocation:
      return *r.file.folder;
    case kSize:
      return r.file.is_folder ? "Folder" : app::FormatSize(r.file.size);
    case kModified:
      return r.file.modified.ToIsoText();
    case kStatus:
      return std::string(DeleteStateText(r.state));
  }
  // An unknown column gives empty text.
  return {};
}

bool JunkResults::Less(int column, size_t a, size_t b) const {
  const FoundFile& x = rows_[a].file;
  const FoundFile& y = rows_[b].file;
  if (column == kSize) {
    // A folder orders before a file: true when x is a folder and y is not.
    if (x.is_folder != y.is_folder) return x.is_folder;
    return x.size < y.size;
  }
  // Times compare by serial number, not by their text.
  if (column == kModified) return x.modified.ToSerial() < y.modified.ToSerial();
  // Name, location and status compare lower-cased cell text, building both strings on every
  // comparison.
  return core::LowerCase(Text(a, column)) < core::LowerCase(Text(b, column));
}

std::vector<size_t> JunkResults::TickedRows() const {
  std::vector<size_t> ticked;
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].ticked) ticked.push_back(i);
  return ticked;
}

std::vector<std::string> JunkResults::PathsOf(const std::vector<size_t>& rows) const {
  std::vector<std::string> paths;
  paths.reserve(rows.size());
  for (size_t i : rows) paths.push_back(rows_[i].file.Path());
  return paths;
}

std::string LocationCriterion(const std::vector<std::string>& ticked_paths) {
  std::string text;
  // Every path is followed by ";", the last one too; an empty list gives "".
  for (const std::string& p : ticked_paths) text += p + ";";
  return text;
}

std::string MaskCriterion(const std::vector<bool>& ticked) {
  std::string text;
  const auto patterns = JunkPatterns();
  // Iteration stops at the shorter of the two: extra flags are ignored, and missing flags count as
  // unticked. For example, {true, false, true} gives "*.swp; *.~*; ".
  for (size_t i = 0; i < patterns.size() && i < ticked.size(); ++i)
    if (ticked[i]) text += std::string(patterns[i].mask) + "; ";
  return text;
}

}  // namespace corvane::junk
