#pragma once

#include <string>

#include "changes/change_step.h"
#include "platform/status.h"

namespace corvane::changes {

// A Win32 error in words: "access denied", "the file is in use", "the disk is
// full", "not found", else "Windows error <code>".
std::string ErrorText(uint32_t error);
inline std::string ErrorText(const platform::Status& status) {
  return ErrorText(status.error);
}

// The display text of an outcome: "Done", "Already done", "Not present", or
// "Error: " with the refusal or the error in words.
std::string OutcomeText(ChangeResult result, uint32_t error, const std::string& refused,
                        std::optional<uint32_t> exit_code);

}  // namespace corvane::changes
