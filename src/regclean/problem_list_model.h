#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "regclean/records.h"

namespace corvane::regclean {

// One row of the problems list: a section's header or one of its problems.
struct TResultItem {
  int number = 0;        // header: running group number (1, 2, ...); problem: index in its section
  uint8_t header = 0;    // 1 for a header row
  uint8_t expanded = 0;  // header: the group is open
  uint8_t checked = 0;   // header: the group's check mark
  int section = 0;       // 1..17
  std::string caption;   // header: the section caption
  int count = 0;         // header: the section's number of problems

  friend bool operator==(const TResultItem&, const TResultItem&) = default;
};

inline constexpr int kHeaderRowHeight = 24;
inline constexpr int kProblemRowHeight = 84;

// Pictures of the problems list's image list.
enum ProblemPicture { kGroupClosed = 0, kGroupOpen = 1, kUnchecked = 2, kChecked = 3 };

// What a press of the left button on the selected row hits.
enum class ListHit {
  kNothing,       // only a repaint
  kOpenClose,     // header: open or close the group
  kHeaderCheck,   // header: its check mark and every problem of the section
  kProblemCheck,  // problem: its own check mark
  kAddToIgnore,   // problem: the "Add to Ignore List" link
  kLocate,        // problem: the "Locate to the registry key" link
};

// Row coordinates are pixels at `dpi`; the fixed offsets are given for 96 and
// scaled, while the links' places follow the width of "0" in the row's font.
inline int ScaleToDpi(int design, int dpi) {
  return (design * dpi + 48) / 96;
}

// Where the two links of a problem row start, relative to the row's left
// edge, for a row `width` pixels wide and a "0" `zero_width` pixels wide.
struct LinkLayout {
  int locate_left;
  int locate_right;  // the end of the locate link's hit area
  int ignore_left;
  int right;  // width - 8: where both hit areas end on the right
};
LinkLayout LinksOf(int width, int zero_width, int dpi = 96);
inline constexpr const char* kLocateLinkText = "Locate to the registry key";
inline constexpr const char* kIgnoreLinkText = "Add to Ignore List";

// Which area of a row a point (relative to the row's top-left corner) is in.
// Each area belongs to one row kind; elsewhere is kNothing.
ListHit HitTest(const TResultItem& row, int x, int y, int width, int zero_width, int dpi = 96);

// The problems list without its list box: the rows after building, opening
// and closing groups, the check marks and "Select All". Problem check marks
// live in the records' Selected field, so they survive closing a group.
class ProblemListModel {
 public:
  explicit ProblemListModel(SectionContents& contents) : contents_(contents) {}

  // Rebuilds the rows: a header per section that has problems, each followed
  // by its problems when `expanded`. Every header and "Select All" end up
  // checked; the problems keep their own marks.
  void Build(bool expanded);
  void Clear() { rows_.clear(); }

  const std::vector<TResultItem>& rows() const { return rows_; }
  int size() const { return static_cast<int>(rows_.size()); }
  bool empty() const { return rows_.empty(); }
  const TResultItem& row(int index) const { return rows_.at(static_cast<size_t>(index)); }
  int RowHeight(int index) const;

  // How the rows changed: `removed` rows went at `at`, then `inserted` rows
  // came there (the list box mirrors this).
  struct Change {
    int at = 0;
    int removed = 0;
    int inserted = 0;
  };
  // Opens or closes the group of a header row; nothing for a problem row.
  Change ToggleGroup(int index);
  // A header's check mark; all problems of its section take the new state.
  void ToggleHeaderCheck(int index);
  void ToggleProblemCheck(int index);
  // "Select All" on the Repair page: its own mark flips, and every problem and
  // every header takes the new state.
  void SelectAllClick();
  bool select_all() const { return select_all_; }

  // The press of the left button on the selected row: performs the check and
  // group actions and tells what was hit, so the window can do the link
  // actions (which need the file system and the Registry Editor).
  struct Press {
    ListHit hit = ListHit::kNothing;
    Change change;
  };
  Press MouseDown(int index, int x, int y, int width, int zero_width, int dpi = 96);
  // A double click opens or closes a header's group; on a problem it does nothing.
  Change DoubleClick(int index);

  // The record behind a problem row, or nullptr for a header or a bad index.
  const ProblemRecord* Problem(int index) const;
  bool ProblemChecked(int index) const;
  // Description, a CR, then Title.
  std::string ProblemText(int index) const;
  int CheckPicture(int index) const;  // kChecked or kUnchecked
  int total() const { return contents_.TotalCount(); }

 private:
  std::vector<TResultItem> ProblemRows(int section) const;

  SectionContents& contents_;
  std::vector<TResultItem> rows_;
  bool select_all_ = true;
};

}  // namespace corvane::regclean
