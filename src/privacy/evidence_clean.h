#pragma once

#include <functional>
#include <string>

#include "changes/change_step.h"
#include "platform/machine.h"
#include "privacy/evidence_records.h"

namespace corvane::privacy {

inline constexpr const char* kCleanedMessage = "Evidences were successfully cleaned!";
inline constexpr const char* kDeletedStatus = "Deleted";

// The change that removes one record: a value, a key tree, a cache entry or
// a wipe of the file. A registry record whose Location names no known root
// gets a refused step.
changes::ChangeStep CleanStep(const TResultContent& record);

struct EvidenceCleanResult {
  int selected = 0;  // records that were to be cleaned
  int cleaned = 0;
  bool recycle_bin_emptied = false;
  std::string recycle_bin_error;  // why emptying failed ("" when it did not)
};

// Cleans the selected records of every category in order. No copy of what
// goes is kept, not even of the registry traces: a backup would keep exactly
// what the user asked to remove. Only selected records go, and each says what
// happened to it. A record is marked cleaned only when its evidence was
// removed now; a cache entry that is
// already gone counts as removed. A file or key whose entries are records
// of their own (a profile's history or cookie file, a history key) goes
// whole only when all its records are selected and the exclusion list keeps
// none of its entries, and then all of them are cleaned; else a key loses
// just the selected values or subkeys, and a file is left, each selected
// record saying why. The Recycle Bin is emptied, after the
// "Windows System" records, only when a selected "RecycleBin" record is
// among them. Each record's Outcome tells what happened. percent receives
// the gauge position after each cleaned record.
EvidenceCleanResult CleanEvidence(platform::Machine& machine, ResultCollections& contents,
                                  const std::function<void(int percent)>& percent = {});

// Drops the cleaned records of every collection.
void DropCleaned(ResultCollections& contents);

}  // namespace corvane::privacy
