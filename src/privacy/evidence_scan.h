#pragma once

#include <vector>

#include "core/progress.h"
#include "core/scan_state.h"
#include "platform/machine.h"
#include "privacy/evidence_exclusions.h"
#include "privacy/evidence_records.h"

namespace corvane::privacy {

// What the window (or the command line) learns while a scan runs.
class EvidenceScanObserver {
 public:
  virtual ~EvidenceScanObserver() = default;
  virtual void ItemStarted(const EvidenceItem& /*item*/) {}
  // The number of records the item has added so far, after each record.
  virtual void ItemCount(const EvidenceItem& /*item*/, int /*count*/) {}
  virtual void ItemFinished(const EvidenceItem& /*item*/) {}
};

struct EvidenceScanContext {
  platform::Machine& machine;
  const TExcludeContents& exclusions;
  core::ScanState& state;  // a stop request (2) ends the scan at its next entry
  core::ProgressSink& progress;
  EvidenceScanObserver* observer = nullptr;
};

// Runs one item's scanner: appends a record per evidence found that the
// exclusion list does not hold. Absent keys, folders and files add nothing.
void ScanEvidenceItem(EvidenceScanContext& context, const EvidenceItem& item, TResultContents& out);

struct EvidenceScanResult {
  ResultCollections contents;
  bool aborted = false;
};

// Scans the ticked items (one flag per catalog item, in catalog order),
// category by category; a stop request skips what is left and keeps what
// was found.
EvidenceScanResult ScanEvidence(EvidenceScanContext& context, const std::vector<bool>& ticked);

// A running process is named "firefox.exe" (ignoring case).
bool IsFirefoxRunning(platform::Processes& processes);

inline constexpr const char* kFirefoxRunningMessage =
    "Corvane has detected that Firefox browser is running at this moment. You have to close it "
    "before proceeding.";

}  // namespace corvane::privacy
