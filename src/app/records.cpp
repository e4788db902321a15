#include "app/records.h"

namespace corvane::app {

std::string_view RepairKindText(RepairKind kind) {
  switch (kind) {
    case RepairKind::None:
      return "";
    case RepairKind::DeleteClassesKey:
      return "delkey";
    case RepairKind::DeleteMachineKey:
      return "delkey2";
    case RepairKind::DeleteUserKey:
      return "deluser";
    case RepairKind::DeleteValue:
      return "delvalue";
    case RepairKind::IeMenuExtension:
      return "1";
    case RepairKind::IeToolbar:
      return "2";
    case RepairKind::IeExplorerBar:
      return "3";
  }
  return "";
}

int ProblemRecords::Add() {
  items_.emplace_back();
  return Count() - 1;
}

int ProblemRecords::CheckedCount() const {
  int n = 0;
  for (const auto& item : items_) n += item.Content.Selected != 0;
  return n;
}

void ProblemRecords::SetAllChecked(bool checked) {
  for (auto& item : items_) item.Content.Selected = checked ? 1 : 0;
}

void ProblemRecords::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  items_.erase(items_.begin() + index);
}

int RepairRows::Add() {
  items_.emplace_back();
  return Count() - 1;
}

int SectionContents::TotalCount() const {
  int n = 0;
  for (const auto& s : sections_) n += s.Count();
  return n;
}

void SectionContents::SetAllChecked(bool checked) {
  for (auto& s : sections_) s.SetAllChecked(checked);
}

void SectionContents::ClearAll() {
  for (auto& s : sections_) s.Clear();
}

void SetNothingFoundOutcome(RepairRows& outcomes) {
  outcomes.Clear();
  outcomes.Items(outcomes.Add()).Content.Name = "Faults Found: 0";
}

}  // namespace corvane::app
