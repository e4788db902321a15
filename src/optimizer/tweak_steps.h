#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "changes/change_step.h"
#include "optimizer/tweak_catalog.h"
#include "platform/machine.h"

namespace corvane::optimizer {

// How long a row's command may run before it is ended and counts as failed.
inline constexpr uint32_t kCommandTimeLimitMs = 60000;

// The change an action of a row makes, with value as the data a Set writes.
// A command runs the tool of that name from system_dir (never one found
// through the search path, which starts in the program's own folder) and is
// waited for: an exit code other than 0, or no end within the time limit, fails it.
changes::ChangeStep ActionStep(const TweakRow& row, const TweakAction& action,
                               std::optional<core::RawValue> value, std::string_view system_dir);
// The outcome row name of a row's change: its caption and what it touches.
std::string StepName(const TweakRow& row, const TweakAction& action);

// The text of a saved field, read from the registry as it is now.
std::string SavedFieldText(platform::Registry& registry, const SavedField& field);

// A saved field's text as the number its restore writes; nullopt when the
// field's use does not take that text as a number.
std::optional<uint32_t> FieldNumber(std::string_view text, FieldUse use);

// A value for display: (absent), a number, "text" or hex bytes.
std::string ValueText(const std::optional<core::RawValue>& value);

// The services' steps: start type, then start or stop.
changes::ChangeStep ServiceStartTypeStep(std::string_view service, uint32_t start_type);
changes::ChangeStep ServiceRunStep(std::string_view service, bool run);

}  // namespace corvane::optimizer
