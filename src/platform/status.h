#pragma once

#include <cstdint>

namespace corvane::platform {

// Win32 error codes the portable code needs to tell apart.
inline constexpr uint32_t kErrorSuccess = 0;
inline constexpr uint32_t kErrorFileNotFound = 2;
inline constexpr uint32_t kErrorPathNotFound = 3;
inline constexpr uint32_t kErrorAccessDenied = 5;
inline constexpr uint32_t kErrorInvalidData = 13;
inline constexpr uint32_t kErrorWriteFault = 29;  // a write failed, for no cause of its own
inline constexpr uint32_t kErrorSharingViolation = 32;
inline constexpr uint32_t kErrorHandleDiskFull = 39;
inline constexpr uint32_t kErrorInvalidParameter = 87;
inline constexpr uint32_t kErrorDiskFull = 112;
inline constexpr uint32_t kErrorBadFileType = 222;   // not a regular file: a pipe, a device
inline constexpr uint32_t kErrorFileTooLarge = 223;  // larger than its kind may be
inline constexpr uint32_t kErrorAlreadyExists = 183;
inline constexpr uint32_t kErrorMoreData = 234;
// ERROR_STOPPED_ON_SYMLINK: the path is a link (symbolic link, junction,
// mount point) or passes through one, and nothing is changed through a link.
inline constexpr uint32_t kErrorStoppedOnLink = 681;
inline constexpr uint32_t kErrorDirectoryName = 267;  // "The directory name is invalid."
inline constexpr uint32_t kErrorServiceAlreadyRunning = 1056;
// ERROR_TOO_MANY_LINKS: the file has more than one name (hard links), so a
// write over it in place would destroy what the other names hold too.
inline constexpr uint32_t kErrorTooManyLinks = 1142;
inline constexpr uint32_t kErrorServiceDisabled = 1058;
inline constexpr uint32_t kErrorServiceDoesNotExist = 1060;
inline constexpr uint32_t kErrorServiceCannotAcceptControl = 1061;
inline constexpr uint32_t kErrorServiceNotActive = 1062;
inline constexpr uint32_t kErrorTimeout =
    1460;  // "This operation returned because the timeout period expired."

// Outcome of a platform call: 0 on success, otherwise the Win32 error code.
// "Not found" is reported as kErrorFileNotFound so a caller can tell
// "already gone" from "access denied".
struct Status {
  uint32_t error = kErrorSuccess;

  bool ok() const { return error == kErrorSuccess; }
  bool not_found() const { return error == kErrorFileNotFound || error == kErrorPathNotFound; }
  explicit operator bool() const { return ok(); }

  static Status Ok() { return {}; }
  static Status Error(uint32_t code) { return Status{code}; }
};

}  // namespace corvane::platform
