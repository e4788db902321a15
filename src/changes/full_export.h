#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/progress.h"
#include "formats/reg_file.h"
#include "platform/machine.h"

namespace corvane::changes {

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

}  // namespace corvane::changes
