/*
 * Keeps the loaded entries, a parallel State (mark and expanded flag) for each entry, and shown_,
 * the flat list of visible rows, each pointing to an entry and a detail index. Every query takes a
 * shown-row index and resolves it through shown_. Rebuild regenerates shown_ after Load and after
 * each expand or collapse, so the row numbers below an expanded entry move down by seven.
 */
#include "managers/startup_list_model.h"

namespace corvane::managers {
namespace {
// Must equal the size of DetailRows' result, because Text indexes that result by detail number.
constexpr int kDetailRows = 7;
}

void StartupListModel::Load(std::vector<StartupRow> rows) {
  entries_ = std::move(rows);
  // state_ stays parallel to entries_: one fresh State per entry.
  state_.assign(entries_.size(), State{});
  Rebuild();
}

void StartupListModel::Rebuild() {
  shown_.clear();
  for (size_t i = 0; i < entries_.size(); ++i) {
    shown_.push_back({static_cast<int>(i), -1});
    // An expanded entry without details adds no rows.
    if (state_[i].expanded && entries_[i].details)
      for (int d = 0; d < kDetailRows; ++d) shown_.push_back({static_cast<int>(i), d});
  }
}

const StartupRow* StartupListModel::Entry(int row) const {
  if (row < 0 || row >= row_count()) return nullptr;
  return &entries_[shown_[row].entry];
}

bool StartupListModel::IsDetail(int row) const {
  return row >= 0 && row < row_count() && shown_[row].detail >= 0;
}

std::string StartupListModel::Text(int row, int column) const {
  const StartupRow* entry = Entry(row);
  if (!entry) return {};
  if (IsDetail(row)) {
    const auto details = DetailRows(*entry->details);
    const auto& [caption, text] = details[shown_[row].detail];
    return column == 0 ? caption : column == 1 ? text : std::string();
  }
  return column == 0 ? entry->name : column == 1 ? entry->path : std::string(StatusText(*entry));
}

bool StartupListModel::Marked(int row) const {
  // Marks are stored per entry in state_ rather than per shown row, so they survive Rebuild.
  return !IsDetail(row) && Entry(row) && state_[shown_[row].entry].marked;
}

void StartupListModel::ToggleMark(int row) {
  if (IsDetail(row) || !Entry(row)) return;
  state_[shown_[row].entry].marked = !state_[shown_[row].entry].marked;
}

bool StartupListModel::Expandable(int row) const {
  return !IsDetail(row) && Entry(row) && Entry(row)->has_details_toggle();
}

bool StartupListModel::Expanded(int row) const {
  return Expandable(row) && state_[shown_[row].entry].expanded;
}

void StartupListModel::ToggleDetails(int row) {
  if (!Expandable(row)) return;
  State& s = state_[shown_[row].entry];
  s.expanded = !s.expanded;
  Rebuild();
}

// Walks entries_ rather than shown_, so a marked entry is returned whether it is expanded or not,
// as a copy.
std::vector<StartupRow> StartupListModel::MarkedEntries() const {
  std::vector<StartupRow> marked;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (state_[i].marked) marked.push_back(entries_[i]);
  return marked;
}

}  // namespace corvane::managers
