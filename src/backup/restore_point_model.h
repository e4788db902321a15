#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/date_time.h"
#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/registry.h"
#include "platform/restore_points.h"
#include "platform/services.h"
#include "platform/system_info.h"

namespace corvane::backup {

// The System Restore window's texts.
inline constexpr std::string_view kRestorePointIntro =
    "This utility can be used to create and name your own restore points at any time. In case of "
    "system instability, it is better to have a restore point before any major actions were taken "
    "on your PC system. After that, you can choose a restore point and return your computer to its "
    "previous stable state.";
inline constexpr std::string_view kNotAvailableText =
    "System Restore is not available on this system.";
inline constexpr std::string_view kServiceQuestion =
    "The System Restore service has not yet been started.\rWould you like to enable this service "
    "now?";
inline constexpr std::string_view kNameBoxTitle = "Please Enter";
inline constexpr std::string_view kNameBoxPrompt = "System Backup Name";
inline constexpr std::string_view kCreateFailedText = "Creating system backup was failed.";
inline constexpr std::string_view kCreatedText = "The system backup was created successfully!";
inline constexpr std::string_view kNothingToRestoreText = "There are no items to restore!";
inline constexpr std::string_view kRestorePointQuestion =
    "Do you want to Recovery system restore point?";
inline constexpr std::string_view kRestorePointFailedText = "System restore failed!";
inline constexpr std::string_view kRebootQuestion =
    "System was successfully restored.\rYou have to reboot you PC to enable the changes.";
inline constexpr std::string_view kRemovePointQuestion =
    "Do you want to remove system restore point?";
inline constexpr std::string_view kRemovePointFailedText = "Fail to remove system restore point!";
inline constexpr std::string_view kRemovedPointText =
    "The system restore point was removed successfully!";
inline constexpr std::string_view kRestorePointsOnlyNtText =
    "System Restore Point for Windows 2000 and XP!";

// Restore-point type 13: the operation was cancelled.
inline constexpr std::string_view kCancelledOperationType = "13";

// One listed restore point.
struct RestorePointRow {
  std::string description;
  std::optional<core::DateTime> created;  // local time; nullopt when the text was malformed
  std::string creation_text;              // as System Restore gave it
  std::string sequence_number;
};

// Reads the points and keeps those the list shows: not of type 13, and with
// a description, a creation time and a sequence number. Creation times are
// turned into local time by clock. The status is the listing's
// (kErrorNotSupported without System Restore).
platform::Status LoadRestorePointRows(platform::RestorePoints& points, platform::Clock& clock,
                                      std::vector<RestorePointRow>& rows);

// The row's date for display: the local time through format, or the text as
// given when it could not be read.
std::string RowDateText(const RestorePointRow& row, std::string (*format)(const core::DateTime&));

// A sequence number as the methods take it; nullopt for anything but digits.
std::optional<uint32_t> ParseSequenceNumber(std::string_view text);

// The System Restore service, "srservice", is checked on Windows before
// Vista only: true when its state can be read and it is not running, so the
// user is asked whether to enable it.
inline constexpr std::string_view kRestoreServiceName = "srservice";
bool RestoreServiceNeedsEnabling(const platform::WindowsVersion& version,
                                 platform::Services& services);
inline constexpr std::string_view kSystemRestoreKey =
    "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\SystemRestore";

struct EnableRestoreOutcome {
  std::string backup_file;  // the .reg file that puts "DisableSR" back
  std::string error;        // what failed ("" when System Restore is on and its service runs)
  bool ok() const { return error.empty(); }
};

// Turns System Restore on ("DisableSR" = 0, backed up first to "RepairBackup")
// and then starts its service; a service running already counts as started.
// Nothing is changed when the backup cannot be written, and the service is
// not started when the setting could not be written.
EnableRestoreOutcome EnableSystemRestoreService(platform::Machine& machine);

// Whether removal is attempted on this Windows version.
bool RemovalSupported(const platform::WindowsVersion& version);

struct RestorePointOutcome {
  bool ok = false;
  std::string message;  // what the user is told
};

RestorePointOutcome CreateRestorePoint(platform::RestorePoints& points,
                                       const std::string& description);
// On success the caller asks kRebootQuestion.
RestorePointOutcome RestoreToPoint(platform::RestorePoints& points, std::string_view sequence);
RestorePointOutcome RemoveRestorePoint(platform::RestorePoints& points,
                                       const platform::WindowsVersion& version,
                                       std::string_view sequence);

}  // namespace corvane::backup
