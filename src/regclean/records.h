#pragma once

#include "app/records.h"

namespace corvane::regclean {

// The problem records live in app/, where the other tools that list registry
// entries the same way find them; the registry cleaner names them as its own.
using app::kRepairedSuccessfully;
using app::kSectionCount;
using app::SectionContents;
using app::SetNothingFoundOutcome;
using app::TContent;
using app::TRegistryContentItem;
using app::TRegistryContents;
using app::TRepairContentItem;
using app::TRepairContents;
using app::TRepairRec;

}  // namespace corvane::regclean
