/*
 * Keeps the evidence selection tree and the scan's result list in step. EvidenceSelection holds a
 * fixed array of tree nodes, with the root at 0, each category's node at CategoryNodePosition and
 * its items right after it, and carries their ticks (loaded from and saved to an INI section) and
 * their record counts. EvidenceResults owns the scanned records per category, builds the visible
 * rows for one tree node, and writes row and node clicks back into both the records and the shared
 * selection. Counts come from Recount after SetContents, and rows point back into the records by
 * category and index, so any removal of records must be followed by relisting or reindexing.
 */
#include "privacy/evidence_model.h"

#include <algorithm>

#include "platform/ini_files.h"

namespace corvane::privacy {

// The root and the category nodes get fixed captions and Item 0; item nodes are then filled from
// the catalog at their category's position plus their 1-based item number.
EvidenceSelection::EvidenceSelection() {
  nodes_[0] = {.Category = 0, .Item = 0, .CategoryName = std::string(kRootCaption)};
  for (int c = 0; c < kCategoryCount; ++c) {
    nodes_[CategoryNodePosition(c)] = {
        .Category = c, .Item = 0, .CategoryName = std::string(CategoryCaption(c))};
  }
  const auto lists = BuildEvidenceCatalog();
  for (int c = 0; c < kCategoryCount; ++c)
    for (const TSectionRec& rec : lists[c]) nodes_[CategoryNodePosition(c) + rec.Item] = rec;
}

TSectionRec& EvidenceSelection::node(int position) {
  return nodes_.at(position);
}
const TSectionRec& EvidenceSelection::node(int position) const {
  return nodes_.at(position);
}

// Only the root is level 0; every other node is told apart by Item, which is 0 only for category
// nodes.
int EvidenceSelection::Level(int position) const {
  if (position == 0) return 0;
  return nodes_.at(position).Item == 0 ? 1 : 2;
}

int EvidenceSelection::CategoryAt(int position) const {
  return position == 0 ? -1 : nodes_.at(position).Category;
}

// rec.Item is 1-based within its category, hence the minus one when indexing the category's items.
const EvidenceItem* EvidenceSelection::ItemAt(int position) const {
  if (Level(position) != 2) return nullptr;
  const TSectionRec& rec = nodes_[position];
  return &CategoryItems(rec.Category)[rec.Item - 1];
}

// A name missing from the section counts as ticked, so an empty or absent file ticks everything. A
// category ends up ticked only when all of its items are, and the root only when all of the
// categories are.
void EvidenceSelection::Load(platform::FileSystem& fs, std::string_view file) {
  const formats::IniFile ini = platform::LoadIniFile(fs, file);
  bool all = true;
  for (int c = 0; c < kCategoryCount; ++c) {
    bool category = true;
    for (const EvidenceItem& item : CategoryItems(c)) {
      const bool ticked = ini.ReadBool(kSelectionSection, item.name, true);
      nodes_[ItemNodePosition(item)].Ticked = ticked;
      category = category && ticked;
    }
    nodes_[CategoryNodePosition(c)].Ticked = category;
    all = all && category;
  }
  nodes_[0].Ticked = all;
}

// Starts from what the file already holds, so only this section's entries are rewritten when it is
// saved back.
platform::Status EvidenceSelection::Save(platform::FileSystem& fs, std::string_view file) const {
  formats::IniFile ini = platform::LoadIniFile(fs, file);
  for (const EvidenceItem& item : EvidenceCatalog())
    ini.WriteBool(kSelectionSection, item.name, nodes_[ItemNodePosition(item)].Ticked);
  return platform::SaveIniFile(fs, file, ini);
}

// Ticking the root sets every node at once. Ticking a category sets that category and its items.
// Ticking an item changes only that node.
void EvidenceSelection::Toggle(int position) {
  const bool value = !nodes_.at(position).Ticked;
  if (position == 0) {
    for (TSectionRec& n : nodes_) n.Ticked = value;
    return;
  }
  nodes_[position].Ticked = value;
  if (Level(position) == 1) {
    const int category = nodes_[position].Category;
    for (const EvidenceItem& item : CategoryItems(category))
      nodes_[ItemNodePosition(item)].Ticked = value;
  }
}

// Indexed like the catalog, which is the shape ScanEvidence expects for its ticked flags.
std::vector<bool> EvidenceSelection::TickedItems() const {
  std::vector<bool> ticked;
  for (const EvidenceItem& item : EvidenceCatalog())
    ticked.push_back(nodes_[ItemNodePosition(item)].Ticked);
  return ticked;
}

int EvidenceSelection::TickedCount() const {
  int n = 0;
  for (bool t : TickedItems()) n += t;
  return n;
}

void EvidenceSelection::ClearCounts() {
  for (TSectionRec& n : nodes_) n.Count = 0;
}

// Re-adds the category's sum and the root's total from stored counts rather than adjusting them by
// a difference, so an item may be set again without drifting.
void EvidenceSelection::SetItemCount(const EvidenceItem& item, int count) {
  nodes_[ItemNodePosition(item)].Count = count;
  int category_sum = 0;
  for (const EvidenceItem& i : CategoryItems(item.category))
    category_sum += nodes_[ItemNodePosition(i)].Count;
  nodes_[CategoryNodePosition(item.category)].Count = category_sum;
  int total = 0;
  for (int c = 0; c < kCategoryCount; ++c) total += nodes_[CategoryNodePosition(c)].Count;
  nodes_[0].Count = total;
}

// ClearCounts must come first, because the root is built with +=. A record that BelongsTo no item
// of its category adds to no count.
void EvidenceSelection::Recount(const ResultCollections& contents) {
  ClearCounts();
  for (int c = 0; c < kCategoryCount; ++c) {
    int category_sum = 0;
    for (const EvidenceItem& item : CategoryItems(c)) {
      int n = 0;
      for (const TResultContent& r : contents[c]) n += BelongsTo(r, item);
      nodes_[ItemNodePosition(item)].Count = n;
      category_sum += n;
    }
    nodes_[CategoryNodePosition(c)].Count = category_sum;
    nodes_[0].Count += category_sum;
  }
}

// Counts every record, including those that match no catalog item and so are in no tree count.
int EvidenceResults::TotalRecords() const {
  int n = 0;
  for (const TResultContents& c : contents_) n += static_cast<int>(c.size());
  return n;
}

// Rows from the old contents would index records that no longer exist, so they are dropped until
// the next ListNode.
void EvidenceResults::SetContents(ResultCollections contents) {
  contents_ = std::move(contents);
  rows_.clear();
  listed_bytes_ = 0;
  selection_.Recount(contents_);
}

// At the root, the first category with a count above 0 replaces the rows and each later one
// appends. If no category has records, the list is emptied here, because FillResultRows was never
// called.
void EvidenceResults::ListNode(int position) {
  listed_node_ = position;
  const int level = selection_.Level(position);
  if (level == 0) {
    bool first = true;
    for (int c = 0; c < kCategoryCount; ++c) {
      if (selection_.node(CategoryNodePosition(c)).Count <= 0) continue;
      FillResultRows(c, 0, !first);
      first = false;
    }
    if (first) {
      rows_.clear();
      listed_bytes_ = 0;
    }
    return;
  }
  // Category nodes have Item 0, so this lists the whole category. An item node lists only its own
  // records.
  const TSectionRec& rec = selection_.node(position);
  FillResultRows(rec.Category, rec.Item, false);
}

void EvidenceResults::FillResultRows(int category, int item_number, bool append) {
  if (!append) {
    rows_.clear();
    listed_bytes_ = 0;
  }
  // Index records the record's position in its category, which ToggleRow and ExcludeRow use to
  // reach the record again. Records with no catalog item are left out of the rows.
  const TResultContents& records = contents_.at(category);
  for (size_t i = 0; i < records.size(); ++i) {
    const TResultContent& r = records[i];
    const EvidenceItem* item = ItemOf(r, category);
    if (!item) continue;
    if (item_number != 0 && item->number != item_number) continue;
    // When the whole category is listed (item_number 0), the item's category_display field is
    // shown; otherwise its display field is.
    rows_.push_back({.ItemName = r.ItemName,
                     .DisplayName = DisplayText(r, *item, item_number == 0),
                     .ValueName = r.ValueName,
                     .ValueData = r.ValueData,
                     .Location = r.Location,
                     .Selected = r.Selected,
                     .Category = category,
                     .Index = static_cast<int32_t>(i),
                     .Cleaned = r.Cleaned,
                     .Size = r.Size});
    listed_bytes_ += r.Size;
  }
}

// With item_number 0, the records that match no item are set as well.
void EvidenceResults::SetResultsSelected(int category, int item_number, bool value) {
  for (TResultContent& r : contents_.at(category)) {
    const EvidenceItem* item = ItemOf(r, category);
    if (item_number == 0 || (item && item->number == item_number)) r.Selected = value;
  }
}

// As with EvidenceSelection::Toggle, parent nodes keep their ticks. The rows are rebuilt so that
// their Selected flags show the new values.
void EvidenceResults::ToggleNode(int position) {
  TSectionRec& rec = selection_.node(position);
  const bool value = !rec.Ticked;
  rec.Ticked = value;
  const int level = selection_.Level(position);
  if (level == 2) {
    SetResultsSelected(rec.Category, rec.Item, value);
  } else if (level == 1) {
    for (const EvidenceItem& item : CategoryItems(rec.Category))
      selection_.node(ItemNodePosition(item)).Ticked = value;
    SetResultsSelected(rec.Category, 0, value);
  } else {
    for (int p = 0; p < selection_.node_count(); ++p) selection_.node(p).Ticked = value;
    for (int c = 0; c < kCategoryCount; ++c) SetResultsSelected(c, 0, value);
  }
  ListNode(position);
}

// The click is written to both the row and the record it points to, so a later relisting keeps it.
void EvidenceResults::ToggleRow(size_t row) {
  if (row >= rows_.size()) return;
  TResultItem& item = rows_[row];
  item.Selected = !item.Selected;
  contents_.at(item.Category).at(item.Index).Selected = item.Selected;
}

// Counts every selected record in every category, not only the rows listed now.
std::string EvidenceResults::SummaryText() const {
  int64_t n = 0;
  uint64_t bytes = 0;
  for (const TResultContents& c : contents_) {
    for (const TResultContent& r : c) {
      if (!r.Selected) continue;
      ++n;
      bytes += r.Size;
    }
  }
  return SelectionSummaryText(n, bytes);
}

// The root is always included, even when nothing was found.
std::vector<int> EvidenceResults::ResultTreeNodes() const {
  std::vector<int> nodes{0};
  for (int p = 1; p < selection_.node_count(); ++p)
    if (selection_.node(p).Count > 0) nodes.push_back(p);
  return nodes;
}

bool EvidenceResults::ExcludeRow(size_t row, TExcludeContents& exclusions, platform::FileSystem& fs,
                                 std::string_view file, platform::Status* saved) {
  if (row >= rows_.size()) return false;
  // Copied, because the row is erased further down.
  const TResultItem picked = rows_[row];
  const ExclusionEdit edit =
      exclusions.Add(fs, file,
                     EntryForRow(picked.ItemName, picked.DisplayName, picked.ValueName,
                                 picked.ValueData, picked.Location));
  // Nothing below runs unless the exclusion list was written, so a failed write leaves the
  // records, counts and rows unchanged.
  if (saved) *saved = edit.saved;
  if (!edit.ok()) return false;
  TResultContents& records = contents_.at(picked.Category);
  // Copied before the erase, because its Location and item are still needed afterwards.
  const TResultContent excluded = records.at(picked.Index);
  const EvidenceItem* item = ItemOf(excluded, picked.Category);
  // The file or key it belongs to must no longer go whole with the others.
  if (item && item->removes_whole())
    for (TResultContent& r : records)
      if (r.Location == excluded.Location && ItemOf(r, picked.Category) == item)
        r.HoldsExcluded = true;
  records.erase(records.begin() + picked.Index);
  // Counts stop at 0 instead of going negative.
  auto lower = [&](int position) {
    TSectionRec& rec = selection_.node(position);
    if (rec.Count > 0) --rec.Count;
  };
  if (item) lower(ItemNodePosition(*item));
  lower(CategoryNodePosition(picked.Category));
  lower(0);
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
  // Erasing the record shifts the later records of that category down by one, so the rows that
  // pointed past it must follow.
  for (TResultItem& r : rows_)
    if (r.Category == picked.Category && r.Index > picked.Index) --r.Index;
  // Clamped so the unsigned byte total cannot wrap below 0.
  listed_bytes_ -= std::min(listed_bytes_, picked.Size);
  return true;
}

// Erasing leaves the row indices stale, so the node listed last is relisted from the new contents.
void EvidenceResults::DropCleanedRecords() {
  for (TResultContents& c : contents_)
    std::erase_if(c, [](const TResultContent& r) { return r.Cleaned; });
  selection_.Recount(contents_);
  ListNode(listed_node_);
}

}  // namespace corvane::privacy
