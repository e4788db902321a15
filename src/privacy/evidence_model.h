#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "privacy/evidence_exclusions.h"
#include "privacy/evidence_records.h"

namespace corvane::privacy {

inline constexpr std::string_view kSelectionSection = "Evidence";
inline constexpr std::string_view kRootCaption = "My Computer";

// The selection tree's nodes by their fixed positions (root 0, each category
// followed by its items): ticks, counts and the selection file.
class EvidenceSelection {
 public:
  EvidenceSelection();

  // Reads each item's tick from the "Evidence" section (missing: ticked);
  // a category is ticked when all its items are, the root when all are.
  void Load(platform::FileSystem& fs, std::string_view file);
  // Writes every item's tick ("1" or "0") into the "Evidence" section.
  platform::Status Save(platform::FileSystem& fs, std::string_view file) const;

  int node_count() const { return kSelectionTreeNodes; }
  TSectionRec& node(int position);
  const TSectionRec& node(int position) const;
  // -1 for the root, else the category of the node.
  int CategoryAt(int position) const;
  // The item of an item node; nullptr for the root and category nodes.
  const EvidenceItem* ItemAt(int position) const;
  int Level(int position) const;  // 0 root, 1 category, 2 item

  // A click on a node's state picture: flips it; a category passes the new
  // state to its items, the root to every node. Parents are left as they are.
  void Toggle(int position);
  // One flag per catalog item, in catalog order.
  std::vector<bool> TickedItems() const;
  int TickedCount() const;

  // Counts: every node 0; an item's count, with its category's sum and the
  // root's total of records.
  void ClearCounts();
  void SetItemCount(const EvidenceItem& item, int count);
  // Recomputes every count from the collections.
  void Recount(const ResultCollections& contents);

 private:
  std::array<TSectionRec, kSelectionTreeNodes> nodes_;
};

// The result list and its summary over the four collections.
class EvidenceResults {
 public:
  explicit EvidenceResults(EvidenceSelection& selection) : selection_(selection) {}

  ResultCollections& contents() { return contents_; }
  const ResultCollections& contents() const { return contents_; }
  const std::vector<TResultItem>& rows() const { return rows_; }
  int TotalRecords() const;

  // Takes a scan's records and recounts the tree.
  void SetContents(ResultCollections contents);

  // Lists the rows of a tree node: the root lists each category once, a
  // category all its records, an item its own.
  void ListNode(int position);
  // Rows of one category (item 0: all of it), appended or replacing.
  void FillResultRows(int category, int item_number, bool append);
  // Selected of the category's records (item 0: all), as one value.
  void SetResultsSelected(int category, int item_number, bool value);
  // A click on a result tree node's state picture: flips the node and every
  // record below it, and lists the node's rows again.
  void ToggleNode(int position);
  // A click on a row's state picture: flips the row and its record.
  void ToggleRow(size_t row);

  // "Items found:" and "Size:" of the rows listed.
  std::string CountText() const { return std::to_string(rows_.size()); }
  SizeDisplay SpaceText() const { return SizeDisplayOf(listed_bytes_); }
  // The hint line over every selected record.
  std::string SummaryText() const;
  // The result tree's nodes: the root and every node whose count is above 0.
  std::vector<int> ResultTreeNodes() const;

  // The "Exclude" action on a row: records the entry (once) in the list and
  // its file, removes the record, lowers by one the counts of the record's
  // item, its category and the root, and drops the row. The other records of
  // a file or key that is cleaned whole are marked HoldsExcluded. False when
  // the row does not exist, or when the list could not be written (then
  // *saved says why and nothing changed).
  bool ExcludeRow(size_t row, TExcludeContents& exclusions, platform::FileSystem& fs,
                  std::string_view file, platform::Status* saved = nullptr);

  // Drops the cleaned records and recounts.
  void DropCleanedRecords();

 private:
  EvidenceSelection& selection_;
  ResultCollections contents_;
  std::vector<TResultItem> rows_;
  uint64_t listed_bytes_ = 0;
  int listed_node_ = 0;
};

}  // namespace corvane::privacy
