#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace corvane::app {

inline constexpr int kSectionCount = 17;

// One problem found by a check (the registry cleaner's, and the rows other
// tools list the same way). Field names follow the problem record every
// check and window works with; "default" in ValueName stands for the key's
// default value.
struct TContent {
  uint8_t Selected = 1;  // checked for repair
  std::string KeyPath;   // root name + "\" + path below the root
  std::string KeyName;
  std::string ValueName;
  std::string ValueData;
  std::string AuxText;
  std::string RepairAction;  // "delkey", "delkey2", "deluser", "delvalue" or empty
  std::string Title;
  std::string Description;

  friend bool operator==(const TContent&, const TContent&) = default;
};

struct TRegistryContentItem {
  TContent Content;
};

// The problems of one section, in the order the check found them.
class TRegistryContents {
 public:
  // Appends an empty, checked record and returns its index.
  int Add();
  TRegistryContentItem& Items(int index) { return items_.at(static_cast<size_t>(index)); }
  const TRegistryContentItem& Items(int index) const {
    return items_.at(static_cast<size_t>(index));
  }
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
  std::vector<TRegistryContentItem> items_;
};

// One row of the Finish page.
struct TRepairRec {
  std::string Name;     // normally the problem's KeyPath
  std::string Status;   // "Repaired Successfully", an "Error: ..." text, or empty
  bool failed = false;  // not repaired: the status is drawn red
};

struct TRepairContentItem {
  TRepairRec Content;
};

class TRepairContents {
 public:
  int Add();
  TRepairContentItem& Items(int index) { return items_.at(static_cast<size_t>(index)); }
  const TRepairContentItem& Items(int index) const { return items_.at(static_cast<size_t>(index)); }
  int Count() const { return static_cast<int>(items_.size()); }
  void Clear() { items_.clear(); }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<TRepairContentItem> items_;
};

inline constexpr const char* kRepairedSuccessfully = "Repaired Successfully";

// The 17 section collections, addressed by section number 1..17.
class SectionContents {
 public:
  TRegistryContents& Section(int number) { return sections_.at(static_cast<size_t>(number - 1)); }
  const TRegistryContents& Section(int number) const {
    return sections_.at(static_cast<size_t>(number - 1));
  }
  int TotalCount() const;
  int CheckedCount(int number) const { return Section(number).CheckedCount(); }
  void SetAllChecked(bool checked);
  void ClearAll();

 private:
  std::array<TRegistryContents, kSectionCount> sections_;
};

// The Finish page after a scan that found nothing: one row, no status.
void SetNothingFoundOutcome(TRepairContents& outcomes);

}  // namespace corvane::app
