#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/status.h"

namespace corvane::platform {

enum class ShowWindow { Hidden, Normal, Maximized };

// One running process of a snapshot.
struct ProcessEntry {
  uint32_t id = 0;
  std::string exe_name;  // "explorer.exe"
};

// The rights a process is opened with: all access, or only enough to query
// it and read its memory (which does not allow changing its working set).
enum class ProcessAccess { All, QueryAndRead };

// An open process; closing it is the object's end.
class OpenedProcess {
 public:
  OpenedProcess() = default;
  OpenedProcess(const OpenedProcess&) = delete;
  OpenedProcess& operator=(const OpenedProcess&) = delete;
  virtual ~OpenedProcess() = default;

  // Asks the system to trim the process's working set as far as it can.
  virtual Status TrimWorkingSet() = 0;
};

// A process started without waiting, to be waited for in slices (so the
// caller can keep its window answering) and ended when it hangs.
class StartedProcess {
 public:
  StartedProcess() = default;
  StartedProcess(const StartedProcess&) = delete;
  StartedProcess& operator=(const StartedProcess&) = delete;
  virtual ~StartedProcess() = default;

  // Waits at most timeout_ms for the process to end: its exit code once it
  // has ended, nullopt while it still runs.
  virtual std::optional<uint32_t> WaitForExit(uint32_t timeout_ms) = 0;
  // Ends the process at once.
  virtual Status Terminate() = 0;
};

struct ProcessResult {
  Status status;                      // whether it started
  std::optional<uint32_t> exit_code;  // set when waited for
};

class Processes {
 public:
  Processes() = default;
  Processes(const Processes&) = delete;
  Processes& operator=(const Processes&) = delete;
  virtual ~Processes() = default;

  // Starts a full command line ("\"C:\\x\\y.exe\" /s file").
  virtual ProcessResult Start(const std::string& command_line, ShowWindow show, bool wait) = 0;

  // Starts a full command line and hands back the running process; nullptr
  // when it could not be started (error says why). This default runs the
  // command to its end through Start, for backends that cannot do better.
  virtual std::unique_ptr<StartedProcess> Launch(const std::string& command_line, ShowWindow show,
                                                 Status* error = nullptr);

  // The running processes, in the system's order.
  virtual Status Snapshot(std::vector<ProcessEntry>& processes) = 0;
  // nullptr when the process cannot be opened with those rights (error says why).
  virtual std::unique_ptr<OpenedProcess> Open(uint32_t id, ProcessAccess access,
                                              Status* error = nullptr) = 0;
};

}  // namespace corvane::platform
