#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "changes/wipe_pass.h"
#include "core/reg_value.h"
#include "platform/processes.h"
#include "platform/registry.h"

namespace corvane::changes {

// Everything a tool does to the machine is one of these. A tool describes its
// change as a step; PerformChange (perform_change.h) carries it out, so that
// backups, outcome rows and the fault switches of the simulated machine cover
// every tool alike. (The service kinds are named so that windows.h's
// StartService macro cannot rename them.)
enum class ChangeKind {
  None,              // nothing to change (the outcome still reads as done)
  DeleteValue,       // value_name of root\path ("" = the default value)
  DeleteKeyTree,     // root\path with all its values and subkeys
  SetValue,          // value_name of root\path = value (any type, raw bytes)
  CreateKey,         // root\path opened with creation; nothing is written in it
  RestoreValue,      // puts a captured value back; nullopt value: deletes it again
  DeleteFile,        // file, for good
  RecycleFile,       // file (or folder) to the Recycle Bin
  WipeFile,          // file overwritten wipe_passes times, renamed, deleted
  DeleteFolder,      // file names a folder, deleted with everything in it
  RemoveFolder,      // file names an empty folder, removed; one that is not empty stays
  ServiceSetStart,   // service's start type = start_type
  ServiceStart,      // service
  ServiceStop,       // service
  RunCommand,        // command through the machine's processes
  RemoveCacheEntry,  // url's entry of the browser cache, with its local file
  EmptyRecycleBin,   // everything in the Recycle Bins of all drives, for good
};

// One change. Only the fields of its kind carry meaning; the rest stay
// default, so catalogs can write rows with designated initializers:
//   {.kind = ChangeKind::SetValue, .name = "...", .root = RootKey::CurrentUser,
//    .path = "Control Panel\\Desktop", .value_name = "MenuShowDelay",
//    .value = core::RawValue::String("0")}
struct ChangeStep {
  ChangeKind kind = ChangeKind::None;
  std::string name;  // outcome row name and progress label

  // Registry steps.
  core::RootKey root = core::RootKey::LocalMachine;
  std::string path;  // below the root, no leading backslash
  std::string value_name;
  std::optional<core::RawValue> value;  // SetValue; RestoreValue (nullopt: was absent)
  bool create_key = false;  // SetValue: create missing keys (else a missing key is not present)
  // RestoreValue of an absent value: keys below this existing one that the
  // change created are removed again once empty ("\\" for the root itself). Empty: none.
  std::string created_below;
  // The registry view the key is opened in (64-bit Windows).
  platform::RegView view = platform::RegView::Default;

  // File steps.
  std::string file;
  int wipe_passes = 1;  // WipeFile: overwrite passes of "01" text written (at least one)
  std::vector<WipePass> wipe_plan;  // WipeFile: when not empty, these passes instead

  // RemoveCacheEntry.
  std::string url;

  // Service steps.
  std::string service;
  uint32_t start_type = 0;

  // RunCommand.
  std::string command;
  platform::ShowWindow show = platform::ShowWindow::Hidden;
  bool wait = false;  // wait for the end and judge the exit code
  // With wait: a command still running after this long is ended and fails (0: no limit).
  uint32_t time_limit_ms = 0;

  // Set when the step must not be performed; the outcome is then refused with
  // this as its reason and nothing is changed.
  std::string refused;
};

// How a step went.
enum class ChangeResult {
  Done,         // the change was made
  AlreadyDone,  // nothing needed doing: the item is already gone, the service already in that state
  NotPresent,   // what the step works on is missing (a key not to be created, a service not
                // installed); nothing was changed
  Refused,      // the step was refused before anything was touched
  Failed,       // the platform reported an error
};

struct ChangeOutcome {
  ChangeResult result = ChangeResult::Done;
  uint32_t error = 0;                 // the Win32 error code of a failure
  std::optional<uint32_t> exit_code;  // RunCommand waited for
  std::string text;                   // display text (outcome_text.h)

  bool succeeded() const {
    return result == ChangeResult::Done || result == ChangeResult::AlreadyDone;
  }
};

}  // namespace corvane::changes
