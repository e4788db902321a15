#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/progress.h"
#include "formats/reg_file.h"
#include "platform/machine.h"

namespace corvane::regclean {

struct FullExportResult {
  platform::Status status;
  std::string file;
  uint64_t size = 0;
  uint64_t keys = 0;
  std::string error;
  bool ok() const { return status.ok() && size > 0; }
};

// Writes every key of the two physical roots, HKEY_LOCAL_MACHINE and
// HKEY_USERS, with all their values; keys that cannot be read are passed over
// as the Registry Editor does. keep_going is asked after each key. Returns the
// number of keys written.
uint64_t WriteWholeRegistry(platform::Registry& registry, formats::RegWriter& writer,
                            core::ProgressSink& progress, const std::function<bool()>& keep_going);

// Exports the whole registry to file with our own .reg writer: the two
// physical roots, HKEY_LOCAL_MACHINE and HKEY_USERS (the other three roots are
// views of them, so importing this file restores all five). The text is
// streamed to "<file>.tmp" and renamed to file once every byte is on the
// disk; file must not exist yet. Keys that cannot be read are passed over as
// the Registry Editor does; a name holding a NUL character fails the export.
// On failure no file is left under the name and error names the cause.
FullExportResult ExportFullRegistry(platform::Machine& machine, std::string_view file,
                                    core::ProgressSink& progress);

// "FullBackup\Backup_yyyymmdd_hhnnss.reg" beside the program (folder created).
std::string NewFullBackupFile(platform::Machine& machine);

// Records in the settings key that the first-repair full backup was offered
// ("OneTime" = "1"), so it is not offered again.
platform::Status MarkFirstBackupOffered(platform::Registry& registry);

// The first-repair dialog offering a full export.
class FirstBackupDialogModel {
 public:
  using Exporter = std::function<FullExportResult()>;

  static std::string Title();  // "Corvane 5.0 - Create Full Registry Backup"
  static std::string_view Text();

  // The dialog's one button: the first press runs the export and shows how it
  // went, the next closes the dialog (returns true when it is to close).
  bool Press(const Exporter& exporter);
  // Closing the dialog any way marks the offer as made, unless an export was
  // tried and failed: then the offer stays due for the next repair.
  bool MarkOfferDone() const { return !failed_; }

  const std::string& message() const { return message_; }
  std::string_view button_picture() const { return pressed_ ? "OK" : "BackupNow"; }
  const FullExportResult& result() const { return result_; }

 private:
  bool pressed_ = false;
  bool failed_ = false;
  std::string message_;
  FullExportResult result_;
};

}  // namespace corvane::regclean
