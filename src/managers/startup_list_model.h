#pragma once

#include <string>
#include <vector>

#include "managers/startup_manager.h"

namespace corvane::managers {

// What the startup list shows: the entries in list order, each with its mark,
// and below an expanded registry row its seven detail rows. The window maps
// clicks and keys to these calls and paints what they answer.
class StartupListModel {
 public:
  // A fresh list: nothing marked, every row collapsed.
  void Load(std::vector<StartupRow> rows);

  int row_count() const { return static_cast<int>(shown_.size()); }
  // Name, Path and Status of a shown row (a detail row: caption, text, "").
  std::string Text(int row, int column) const;
  bool IsDetail(int row) const;
  // The entry a shown row belongs to; nullptr for a row out of range.
  const StartupRow* Entry(int row) const;

  bool Marked(int row) const;
  void ToggleMark(int row);  // detail rows carry no mark
  bool Expandable(int row) const;
  bool Expanded(int row) const;
  // Shows or hides the detail rows below a registry row.
  void ToggleDetails(int row);

  // The marked entries in list order.
  std::vector<StartupRow> MarkedEntries() const;

 private:
  struct Shown {
    int entry;
    int detail;  // -1: the entry's own row
  };
  struct State {
    bool marked = false;
    bool expanded = false;
  };
  void Rebuild();

  std::vector<StartupRow> entries_;
  std::vector<State> state_;
  std::vector<Shown> shown_;
};

}  // namespace corvane::managers
