#include "backup/restore_point_model.h"

#include <charconv>

#include "backup/wmi_date_time.h"
#include "changes/backup_run.h"

namespace corvane::backup {
namespace {

// SRRemoveRestorePoint is not called where it does not exist; the result
// then is the one the window has always reported for that case.
constexpr uint32_t kRemovalUnsupportedResult = 9;

RestorePointOutcome Outcome(bool ok, std::string_view message) {
  return {ok, std::string(message)};
}

// A call that could not be made: System Restore missing, or an error of the
// WMI route the user has no use for; either way the action failed.
RestorePointOutcome CallFailed(const platform::RestorePointCall& call,
                               std::string_view failed_text) {
  if (call.status.error == platform::kErrorNotSupported) return Outcome(false, kNotAvailableText);
  return Outcome(false, failed_text);
}

}  // namespace

platform::Status LoadRestorePointRows(platform::RestorePoints& points, platform::Clock& clock,
                                      std::vector<RestorePointRow>& rows) {
  rows.clear();
  std::vector<platform::RestorePoint> all;
  const platform::Status status = points.List(all);
  if (!status.ok()) return status;
  for (const auto& p : all) {
    if (p.type == kCancelledOperationType || p.description.empty() || p.creation_time.empty() ||
        p.sequence_number.empty())
      continue;
    RestorePointRow row{p.description, std::nullopt, p.creation_time, p.sequence_number};
    if (auto utc = ParseWmiDateTime(p.creation_time)) row.created = clock.LocalFromUtc(*utc);
    rows.push_back(std::move(row));
  }
  return status;
}

std::string RowDateText(const RestorePointRow& row, std::string (*format)(const core::DateTime&)) {
  return row.created ? format(*row.created) : row.creation_text;
}

std::optional<uint32_t> ParseSequenceNumber(std::string_view text) {
  uint32_t n = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return n;
}

bool RestoreServiceNeedsEnabling(const platform::WindowsVersion& version,
                                 platform::Services& services) {
  if (version.major >= 6) return false;
  platform::ServiceState state;
  return services.QueryState(kRestoreServiceName, state).ok() &&
         state != platform::ServiceState::Running;
}

EnableRestoreOutcome EnableSystemRestoreService(platform::Machine& machine) {
  EnableRestoreOutcome result;
  const changes::ChangeStep enable{.kind = changes::ChangeKind::SetValue,
                                   .name = "System Restore turned on",
                                   .root = core::RootKey::LocalMachine,
                                   .path = std::string(kSystemRestoreKey),
                                   .value_name = "DisableSR",
                                   .value = core::RawValue::Dword(0),
                                   .create_key = true};
  const changes::BackedUpRun run = changes::PerformWithBackup(
      machine, changes::RepairBackupOptions(changes::kSystemRestoreBackupPrefix),
      std::span(&enable, 1));
  result.backup_file = run.backup.file;
  if (!run.backup_ok()) {
    result.error =
        "nothing was changed, since the backup could not be written: " + run.backup.error;
    return result;
  }
  if (!run.outcomes.front().succeeded()) {
    result.error = enable.name + ": " + run.outcomes.front().text;
    return result;
  }
  // The service is started only once the setting lets it run.
  const changes::ChangeStep start{.kind = changes::ChangeKind::ServiceStart,
                                  .name = "System Restore service started",
                                  .service = std::string(kRestoreServiceName)};
  const auto started = changes::PerformSteps(machine, std::span(&start, 1));
  if (!started.front().succeeded()) result.error = start.name + ": " + started.front().text;
  return result;
}

bool RemovalSupported(const platform::WindowsVersion& version) {
  // Windows 2000 (5.0) has no System Restore and Vista (6.0) no removal
  // through the client library; Windows 10 and later are 10.0 and have both.
  if (version.major < 5) return false;
  return version.minor >= 1 || version.major >= 10;
}

RestorePointOutcome CreateRestorePoint(platform::RestorePoints& points,
                                       const std::string& description) {
  const auto call = points.Create(description);
  if (!call.status.ok()) return CallFailed(call, kCreateFailedText);
  return call.result == 0 ? Outcome(true, kCreatedText) : Outcome(false, kCreateFailedText);
}

RestorePointOutcome RestoreToPoint(platform::RestorePoints& points, std::string_view sequence) {
  const auto number = ParseSequenceNumber(sequence);
  if (!number)
    return Outcome(false, "The restore point's sequence number \"" + std::string(sequence) +
                              "\" is not a number; nothing was restored.");
  const auto call = points.Restore(*number);
  if (!call.status.ok()) return CallFailed(call, kRestorePointFailedText);
  return call.result == 0 ? Outcome(true, kRebootQuestion)
                          : Outcome(false, kRestorePointFailedText);
}

RestorePointOutcome RemoveRestorePoint(platform::RestorePoints& points,
                                       const platform::WindowsVersion& version,
                                       std::string_view sequence) {
  const auto number = ParseSequenceNumber(sequence);
  if (!number)
    return Outcome(false, "The restore point's sequence number \"" + std::string(sequence) +
                              "\" is not a number; nothing was removed.");
  platform::RestorePointCall call{platform::Status::Ok(), kRemovalUnsupportedResult};
  if (RemovalSupported(version)) call = points.Remove(*number);
  if (!call.status.ok()) return CallFailed(call, kRemovePointFailedText);
  return call.result == 0 ? Outcome(true, kRemovedPointText)
                          : Outcome(false, kRemovePointFailedText);
}

}  // namespace corvane::backup
