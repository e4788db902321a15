#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "privacy/evidence_scan.h"

namespace corvane::privacy::detail {

// One item's scan in progress: appends records and counts them.
class ItemScan {
 public:
  ItemScan(EvidenceScanContext& context, const EvidenceItem& item, TResultContents& out)
      : context_(context), item_(item), out_(out) {}

  // Processes one entry: true while the scan may go on.
  bool Step() {
    context_.progress.Tick();
    return !context_.state.stop_requested();
  }
  // A record with the item's fixed fields.
  TResultContent Record() const;
  void Add(TResultContent record);
  // The exclusion list kept an entry of the file or key at location, which
  // the clean of the item's records would otherwise remove whole: its
  // records, found before or after, are marked HoldsExcluded.
  void NoteExcluded(const std::string& location);

  EvidenceScanContext& context() { return context_; }
  const EvidenceItem& item() const { return item_; }
  platform::Machine& machine() { return context_.machine; }
  const TExcludeContents& exclusions() const { return context_.exclusions; }
  std::string ItemName() const { return std::string(item_.recorded_name); }

 private:
  EvidenceScanContext& context_;
  const EvidenceItem& item_;
  TResultContents& out_;
  int count_ = 0;
  std::vector<std::string> held_;  // locations NoteExcluded named
};

// A value of the current user's "Shell Folders" key ("" when absent or not a string).
std::string ShellFolder(platform::Registry& registry, std::string_view value_name);

void ScanRegistryItem(ItemScan& scan);
void ScanCache(ItemScan& scan, bool cookies);
void ScanShellFolder(ItemScan& scan);
void ScanRecycleBin(ItemScan& scan);
void ScanProfileFile(ItemScan& scan);
void ScanProfileCache(ItemScan& scan);

}  // namespace corvane::privacy::detail
