#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::app {

inline constexpr int kSectionCount = 17;

// One problem found by a check (the registry cleaner's, and the rows other
// tools list the same way). Field names follow the problem record every
// check and window works with; "default" in ValueName stands for the key's
// default value.

// What repairing a record takes away where its tool has more than one way;
// shown, and written by `scan --json`, as its text.
enum class RepairKind : uint8_t {
  None,              // ""
  DeleteClassesKey,  // "delkey": the key below the classes root
  DeleteMachineKey,  // "delkey2": the key below the local machine
  DeleteUserKey,     // "deluser": the key below the current user
  DeleteValue,       // "delvalue": the record's value
  IeMenuExtension,   // "1": the IE menu extension's key
  IeToolbar,         // "2": the IE toolbar's value
  IeExplorerBar,     // "3": the IE Explorer bar's key
};
std::string_view RepairKindText(RepairKind kind);

struct ProblemRecord {
  uint8_t Selected = 1;  // checked for repair
  std::string KeyPath;   // root name + "\" + path below the root
  std::string KeyName;
  std::string ValueName;
  std::string ValueData;
  std::string AuxText;
  RepairKind RepairAction = RepairKind::None;
  std::string Title;
  std::string Description;

  friend bool operator==(const ProblemRecord&, const ProblemRecord&) = default;
};

struct ProblemItem {
  ProblemRecord Content;
};

// The problems of one section, in the order the check found them.
class ProblemRecords {
 public:
  // Appends an empty, checked record and returns its index.
  int Add();
  ProblemItem& Items(int index) { return items_.at(static_cast<size_t>(index)); }
  const ProblemItem& Items(int index) const { return items_.at(static_cast<size_t>(index)); }
  int Count() const { return static_cast<int>(items_.size()); }
  int CheckedCount() const;
  void SetAllChecked(bool checked);
  void Delete(int index);
  void Clear() { items_.clear(); }

  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<ProblemItem> items_;
};

// One row of the Finish page.
struct RepairRow {
  std::string Name;     // normally the problem's KeyPath
  std::string Status;   // "Repaired Successfully", an "Error: ..." text, or empty
  bool failed = false;  // not repaired: the status is drawn red
};

struct RepairRowItem {
  RepairRow Content;
};

class RepairRows {
 public:
  int Add();
  RepairRowItem& Items(int index) { return items_.at(static_cast<size_t>(index)); }
  const RepairRowItem& Items(int index) const { return items_.at(static_cast<size_t>(index)); }
  int Count() const { return static_cast<int>(items_.size()); }
  void Clear() { items_.clear(); }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<RepairRowItem> items_;
};

inline constexpr const char* kRepairedSuccessfully = "Repaired Successfully";

// The 17 section collections, addressed by section number 1..17.
class SectionContents {
 public:
  ProblemRecords& Section(int number) { return sections_.at(static_cast<size_t>(number - 1)); }
  const ProblemRecords& Section(int number) const {
    return sections_.at(static_cast<size_t>(number - 1));
  }
  int TotalCount() const;
  int CheckedCount(int number) const { return Section(number).CheckedCount(); }
  void SetAllChecked(bool checked);
  void ClearAll();

 private:
  std::array<ProblemRecords, kSectionCount> sections_;
};

// The Finish page after a scan that found nothing: one row, no status.
void SetNothingFoundOutcome(RepairRows& outcomes);

}  // namespace corvane::app
