#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/processes.h"
#include "platform/system_info.h"

namespace corvane::utilities {

// The window's texts.
inline constexpr std::string_view kRegisterExplanation =
    "With re-registering ActiveX and .dll objects' registry keys again, this small built-in "
    "utility can solve the curious problems on your system such as: unable to open new IE "
    "windows, website displaying incomplete, unable to auto update Windows, unable to select "
    "films model to watch picture, random error with Media player, and so on. When encountered "
    "the registry problems that could not be fixed by other major utilities, it is better to try "
    "this bonus small utility to fix them. It is suggested to backup the former registry file in "
    "the safe folder before fixing them.";
inline constexpr std::string_view kStatusReady = "Ready";
inline constexpr std::string_view kStatusRegistered = "Re-register successfully";
inline constexpr std::string_view kRegisteringPrefix = "Re-register: ";
inline constexpr std::string_view kRegisterDoneText =
    "Re-registering ActiveX and .Dll objects run successfully!";

// One file of the list.
struct RegisterRow {
  std::string path;  // system folder + "\" + name
  std::string status;
};

// Every entry of the system folder whose name contains ".ocx" or ".dll"
// (any case, anywhere in the name), in the order the folder lists them;
// folders are left out. Each starts "Ready".
std::vector<RegisterRow> ListRegistrationFiles(platform::FileSystem& files,
                                               std::string_view system_dir);

// The registration tool of the machine: "regsvr32.exe" in its system folder,
// named in full so that no other program of that name is picked up.
std::string DefaultRegistrationTool(platform::SystemInfo& system);

// "\"tool\" /s \"file\"": a silent registration.
std::string RegistrationCommand(std::string_view tool, std::string_view file);

struct RegisterOptions {
  std::string tool;                // full path of the registration tool
  uint32_t time_limit_ms = 30000;  // a registration still running then is ended
  uint32_t wait_slice_ms = 50;     // the window answers between slices
};

// regsvr32's exit codes: what it got to before it stopped.
inline constexpr uint32_t kRegistrarBadArguments = 1;
inline constexpr uint32_t kRegistrarOleFailed = 2;
inline constexpr uint32_t kRegistrarLoadFailed = 3;
inline constexpr uint32_t kRegistrarNoEntryPoint = 4;  // no DllRegisterServer in the file
inline constexpr uint32_t kRegistrarEntryFailed = 5;   // DllRegisterServer returned an error

inline constexpr std::string_view kStatusNotAControl =
    "Not a control (no registration entry point); left as it is";

// What became of one file.
struct RegisterOutcome {
  // NotAControl: the file loaded but has nothing to register (most libraries
  // of the system folder); it is not a failure.
  enum class Kind { Registered, NotAControl, Failed, NotStarted, TimedOut } kind = Kind::Registered;
  uint32_t code = 0;  // the exit code (Failed) or the Win32 error (NotStarted)
};

// The outcome a finished registration's exit code stands for.
RegisterOutcome OutcomeOfExitCode(uint32_t exit_code);

// The row's status text: "Re-register successfully" for exit code 0, "Not a
// control ..." for a file without a registration entry point, else what went
// wrong with its code.
std::string RegisterStatusText(const RegisterOutcome& outcome, uint32_t time_limit_ms);

struct RegisterHooks {
  std::function<void(size_t row)> row_started;  // before the file's registration starts
  std::function<void(size_t row)> row_done;     // its status is set
  std::function<void()> pump;                   // lets the window answer while waiting
  std::function<bool()> keep_running;           // false: stop before the next file
};

struct RegisterSummary {
  size_t done = 0;  // rows whose registration ran
  size_t succeeded = 0;
  bool stopped = false;
  size_t not_controls = 0;  // files without a registration entry point
  size_t failed() const { return done - succeeded - not_controls; }
};

// Registers the rows' files one after another, each waited for up to the
// time limit (a hung one is ended), and sets each row's status from its exit
// code. A stop takes effect between files; the rows not reached stay as they
// were.
RegisterSummary RunRegistrations(platform::Processes& processes, std::vector<RegisterRow>& rows,
                                 const RegisterOptions& options, const RegisterHooks& hooks);

// The message after a run that was not stopped: the registered files, those
// that are not controls and those that failed, each counted apart. A run
// without failures is not called one.
std::string RegisterSummaryMessage(const RegisterSummary& summary);

}  // namespace corvane::utilities
