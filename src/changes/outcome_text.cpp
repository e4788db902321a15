#include "changes/outcome_text.h"

namespace corvane::changes {

std::string ErrorText(uint32_t error) {
  switch (error) {
    case platform::kErrorAccessDenied:
      return "access denied";
    case platform::kErrorSharingViolation:
      return "the file is in use";
    case platform::kErrorDiskFull:
    case platform::kErrorHandleDiskFull:
      return "the disk is full";
    case platform::kErrorWriteFault:
      return "a write to the disk failed";
    case platform::kErrorFileNotFound:
    case platform::kErrorPathNotFound:
      return "not found";
    case platform::kErrorStoppedOnLink:
      return "the path is a link or passes through one, and nothing is changed through a link";
    case platform::kErrorTooManyLinks:
      return "the file has other names (hard links) that would lose their data too";
    case platform::kErrorTimeout:
      return "it did not end within its time limit and was ended";
    default:
      return "Windows error " + std::to_string(error);
  }
}

std::string OutcomeText(ChangeResult result, uint32_t error, const std::string& refused,
                        std::optional<uint32_t> exit_code) {
  switch (result) {
    case ChangeResult::Done:
      return "Done";
    case ChangeResult::AlreadyDone:
      return "Already done";
    case ChangeResult::NotPresent:
      return "Not present";
    case ChangeResult::Refused:
      return "Error: " + refused;
    case ChangeResult::Failed:
      if (error == 0 && exit_code) return "Error: exit code " + std::to_string(*exit_code);
      return "Error: " + ErrorText(error);
  }
  return {};
}

}  // namespace corvane::changes
