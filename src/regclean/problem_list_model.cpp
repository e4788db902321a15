#include "regclean/problem_list_model.h"

#include <algorithm>
#include <cstring>

#include "regclean/sections.h"

namespace corvane::regclean {
namespace {

bool Within(int v, int low, int high) {
  return v >= low && v <= high;
}

}  // namespace

LinkLayout LinksOf(int width, int zero_width, int dpi) {
  const int right = width - ScaleToDpi(8, dpi);
  const int both =
      static_cast<int>(std::strlen(kLocateLinkText) + 4 + std::strlen(kIgnoreLinkText));
  const int ignore = static_cast<int>(std::strlen(kIgnoreLinkText));
  return LinkLayout{right - zero_width * both, right - zero_width * (ignore + 4),
                    right - zero_width * ignore, right};
}

ListHit HitTest(const TResultItem& row, int x, int y, int width, int zero_width, int dpi) {
  auto in = [dpi](int v, int low, int high) {
    return Within(v, ScaleToDpi(low, dpi), ScaleToDpi(high, dpi));
  };
  if (row.header) {
    if (in(y, 4, 20) && in(x, 4, 20)) return ListHit::kOpenClose;
    if (in(y, 4, 20) && in(x, 24, 40)) return ListHit::kHeaderCheck;
    return ListHit::kNothing;
  }
  if (in(x, 24, 40) && in(y, 27, 43)) return ListHit::kProblemCheck;
  if (in(y, 66, 82)) {
    const LinkLayout links = LinksOf(width, zero_width, dpi);
    if (Within(x, links.ignore_left, links.right)) return ListHit::kAddToIgnore;
    if (Within(x, links.locate_left, links.locate_right)) return ListHit::kLocate;
  }
  return ListHit::kNothing;
}

std::vector<TResultItem> ProblemListModel::ProblemRows(int section) const {
  std::vector<TResultItem> rows;
  const int count = contents_.Section(section).Count();
  for (int i = 0; i < count; ++i) {
    TResultItem item;
    item.number = i;
    item.section = section;
    rows.push_back(std::move(item));
  }
  return rows;
}

void ProblemListModel::Build(bool expanded) {
  rows_.clear();
  int group = 0;
  for (const SectionInfo& info : Sections()) {
    const ProblemRecords& contents = contents_.Section(info.number);
    if (contents.Count() == 0) continue;
    TResultItem header;
    header.number = ++group;
    header.header = 1;
    header.expanded = expanded ? 1 : 0;
    header.checked = 1;
    header.section = info.number;
    header.caption = std::string(info.caption);
    header.count = contents.Count();
    rows_.push_back(std::move(header));
    if (expanded) {
      auto problems = ProblemRows(info.number);
      rows_.insert(rows_.end(), problems.begin(), problems.end());
    }
  }
  select_all_ = true;
}

int ProblemListModel::RowHeight(int index) const {
  return row(index).header ? kHeaderRowHeight : kProblemRowHeight;
}

ProblemListModel::Change ProblemListModel::ToggleGroup(int index) {
  Change change{index + 1, 0, 0};
  if (index < 0 || index >= size() || !rows_[static_cast<size_t>(index)].header) return change;
  TResultItem& header = rows_[static_cast<size_t>(index)];
  const auto at = rows_.begin() + index + 1;
  if (header.expanded) {
    // The rows below the header are its problems: as many as it counts.
    const int n = std::min(header.count, size() - index - 1);
    header.expanded = 0;
    rows_.erase(at, at + n);
    change.removed = n;
  } else {
    header.expanded = 1;
    auto problems = ProblemRows(header.section);
    // The count is what the header was built with; the collection changes
    // only through a rebuild.
    problems.resize(std::min(problems.size(), static_cast<size_t>(header.count)));
    rows_.insert(at, problems.begin(), problems.end());
    change.inserted = static_cast<int>(problems.size());
  }
  return change;
}

void ProblemListModel::ToggleHeaderCheck(int index) {
  if (index < 0 || index >= size()) return;
  TResultItem& header = rows_[static_cast<size_t>(index)];
  if (!header.header) return;
  header.checked = header.checked ? 0 : 1;
  contents_.Section(header.section).SetAllChecked(header.checked != 0);
}

void ProblemListModel::ToggleProblemCheck(int index) {
  const ProblemRecord* problem = Problem(index);
  if (!problem) return;
  const TResultItem& r = row(index);
  ProblemRecord& record = contents_.Section(r.section).Items(r.number).Content;
  record.Selected = record.Selected ? 0 : 1;
}

void ProblemListModel::SelectAllClick() {
  select_all_ = !select_all_;
  contents_.SetAllChecked(select_all_);
  for (TResultItem& r : rows_)
    if (r.header) r.checked = select_all_ ? 1 : 0;
}

ProblemListModel::Press ProblemListModel::MouseDown(int index, int x, int y, int width,
                                                    int zero_width, int dpi) {
  Press press;
  press.change.at = index + 1;
  if (index < 0 || index >= size()) return press;
  press.hit = HitTest(row(index), x, y, width, zero_width, dpi);
  switch (press.hit) {
    case ListHit::kOpenClose:
      press.change = ToggleGroup(index);
      break;
    case ListHit::kHeaderCheck:
      ToggleHeaderCheck(index);
      break;
    case ListHit::kProblemCheck:
      ToggleProblemCheck(index);
      break;
    default:
      break;
  }
  return press;
}

ProblemListModel::Change ProblemListModel::DoubleClick(int index) {
  if (index < 0 || index >= size() || !row(index).header) return Change{index + 1, 0, 0};
  return ToggleGroup(index);
}

const ProblemRecord* ProblemListModel::Problem(int index) const {
  if (index < 0 || index >= size()) return nullptr;
  const TResultItem& r = row(index);
  if (r.header || r.section < 1 || r.section > kSectionCount) return nullptr;
  const ProblemRecords& contents = contents_.Section(r.section);
  if (r.number < 0 || r.number >= contents.Count()) return nullptr;
  return &contents.Items(r.number).Content;
}

bool ProblemListModel::ProblemChecked(int index) const {
  const ProblemRecord* p = Problem(index);
  return p && p->Selected != 0;
}

std::string ProblemListModel::ProblemText(int index) const {
  const ProblemRecord* p = Problem(index);
  return p ? p->Description + "\r" + p->Title : std::string();
}

int ProblemListModel::CheckPicture(int index) const {
  if (index < 0 || index >= size()) return kUnchecked;
  const TResultItem& r = row(index);
  if (r.header) return r.checked ? kChecked : kUnchecked;
  return ProblemChecked(index) ? kChecked : kUnchecked;
}

}  // namespace corvane::regclean
