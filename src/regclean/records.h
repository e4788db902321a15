#pragma once

#include "app/records.h"

namespace corvane::regclean {

// The problem records live in app/, where the other tools that list registry
// entries the same way find them; the registry cleaner names them as its own.
using app::kRepairedSuccessfully;
using app::kSectionCount;
using app::ProblemItem;
using app::ProblemRecord;
using app::ProblemRecords;
using app::RepairRow;
using app::RepairRowItem;
using app::RepairRows;
using app::SectionContents;
using app::SetNothingFoundOutcome;

}  // namespace corvane::regclean
