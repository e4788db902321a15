/*
 * Maps scanned records to their catalog items and formats what the result list shows: the text of
 * the Name column and the sizes and summary in B, KB or MB. Every number is printed with two
 * decimals through TwoDecimals, except plain byte counts.
 */
#include "privacy/evidence_records.h"

#include <cstdio>

namespace corvane::privacy {

// An item without a clean caption matches by kind, and only records that also lack a caption, so a
// captioned record never falls to such an item.
bool BelongsTo(const TResultContent& record, const EvidenceItem& item) {
  if (item.clean_caption.empty()) return record.Kind == item.kind && record.CleanCaption.empty();
  return record.CleanCaption == item.clean_caption;
}

// The first matching item in category order wins.
const EvidenceItem* ItemOf(const TResultContent& record, int category) {
  for (const EvidenceItem& item : CategoryItems(category))
    if (BelongsTo(record, item)) return &item;
  return nullptr;
}

bool IsPartOfWhole(const TResultContent& record, int category) {
  const EvidenceItem* item = ItemOf(record, category);
  return item && item->removes_whole();
}

std::string DisplayText(const TResultContent& r, const EvidenceItem& item, bool whole_category) {
  switch (whole_category ? item.category_display : item.display) {
    case DisplayField::ValueName:
      return r.ValueName;
    case DisplayField::ValueData:
      return r.ValueData;
    case DisplayField::EntryName:
      return r.EntryName;
    case DisplayField::Location:
      return r.Location;
    case DisplayField::FirefoxHistoryUrl:
      return r.FirefoxHistoryUrl;
    case DisplayField::FirefoxCookieHost:
      return r.FirefoxCookieHost;
    case DisplayField::FirefoxCacheFile:
      return r.FirefoxCacheFile;
    case DisplayField::NetscapeHistoryUrl:
      return r.NetscapeHistoryUrl;
    case DisplayField::NetscapeCookieHost:
      return r.NetscapeCookieHost;
    case DisplayField::NetscapeCacheFile:
      return r.NetscapeCacheFile;
  }
  return {};
}

std::string TwoDecimals(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}

// For example, 1023 gives "1023" "B", 1536 gives "1.50" "KB", and 1048576 gives "1.00" "MB".
SizeDisplay SizeDisplayOf(uint64_t bytes) {
  if (bytes > 1023 && bytes < 1048576) return {TwoDecimals(bytes / 1024.0), "KB"};
  if (bytes >= 1048576) return {TwoDecimals(bytes / 1048576.0), "MB"};
  return {std::to_string(bytes), "B"};
}

// Empty only when there are no records and no bytes. For example, n=3 and b=2048 gives "3 items
// found that can free 2.00 KB hard disk space."
std::string SelectionSummaryText(int64_t n, uint64_t b) {
  const std::string count = std::to_string(n);
  if (n <= 0 && b == 0) return {};
  if (b == 0) return count + " items found.";
  if (b <= 1023)
    return count + " items found that can free " + std::to_string(b) + " Bytes hard disk space.";
  if (b <= 1048575)
    return count + " items found that can free " + TwoDecimals(b / 1024.0) + " KB hard disk space.";
  return count + " items found that can free " + TwoDecimals(b / 1048576.0) +
         " MB hard disk space.";
}

// Always in KB, even for small sizes: 512 bytes shows as "0.50".
std::string SizeColumnText(uint64_t bytes) {
  return TwoDecimals(bytes / 1024.0);
}

}  // namespace corvane::privacy
