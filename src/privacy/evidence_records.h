#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "privacy/evidence_catalog.h"

namespace corvane::privacy {

// One found evidence.
struct TResultContent {
  bool Selected = true;  // ticked for cleaning
  bool Cleaned = false;  // the cleaner removed it ("Deleted")
  int32_t Kind = 0;
  std::string Storage;  // "Reg" or "File"
  std::string Group;
  std::string CleanCaption;
  std::string ItemName;  // as the "Item" column shows it and the exclusion list keys it
  std::string ValueName;
  std::string EntryName;
  std::string ValueData;
  std::string Location;
  std::string FirefoxHistoryUrl;
  std::string FirefoxCookieHost;
  std::string FirefoxCacheFile;
  std::string NetscapeHistoryUrl;
  std::string NetscapeCookieHost;
  std::string NetscapeCacheFile;
  // Bytes counted for the evidence (0 for registry evidences). Wider than the
  // 32 bits the window's totals once had, so files over 2 GB add up right.
  uint64_t Size = 0;
  // Why a clean left it in place ("" until a clean tried it).
  std::string Outcome;
  // For an entry of a file or key that is removed whole (removes_whole): the
  // exclusion list keeps another entry of it, so it must not go whole.
  bool HoldsExcluded = false;
};

// The records of one category, in the order found.
using TResultContents = std::vector<TResultContent>;
using ResultCollections = std::array<TResultContents, kCategoryCount>;

// One row of the result list.
struct TResultItem {
  std::string ItemName;
  std::string DisplayName;
  std::string ValueName;
  std::string ValueData;
  std::string Location;
  bool Selected = true;
  int32_t Category = 0;
  int32_t Index = 0;
  bool Cleaned = false;
  uint64_t Size = 0;
};

// Whether a record belongs to the item: by clean caption, or by kind for the
// items that have none.
bool BelongsTo(const TResultContent& record, const EvidenceItem& item);
// The catalog item a record belongs to (nullptr for a stray record).
const EvidenceItem* ItemOf(const TResultContent& record, int category);

// Whether the record is one entry of a file or key that its item's clean
// removes whole (EvidenceItem::removes_whole).
bool IsPartOfWhole(const TResultContent& record, int category);

// The text the item's table names for the "Name" column; whole_category for
// the listing of a whole category or of the root.
std::string DisplayText(const TResultContent& record, const EvidenceItem& item,
                        bool whole_category);

// "%f" as the window prints it: two decimals.
std::string TwoDecimals(double value);

// The size beside "Size:" and its unit: "%d" "B", "%f" "KB" or "%f" "MB".
struct SizeDisplay {
  std::string number;
  std::string unit;
};
SizeDisplay SizeDisplayOf(uint64_t bytes);

// The hint line for n selected records of b bytes.
std::string SelectionSummaryText(int64_t n, uint64_t b);

// The "Size" column: "%f" of the size in KB.
std::string SizeColumnText(uint64_t bytes);

}  // namespace corvane::privacy
