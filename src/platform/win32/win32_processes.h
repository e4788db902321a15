#pragma once

#include "platform/processes.h"

namespace corvane::platform::win32 {

// Starts programs with CreateProcessW; lists processes through a ToolHelp
// snapshot and trims their working sets.
class Win32Processes : public Processes {
 public:
  ProcessResult Start(const std::string& command_line, ShowWindow show, bool wait) override;
  std::unique_ptr<StartedProcess> Launch(const std::string& command_line, ShowWindow show,
                                         Status* error = nullptr) override;
  Status Snapshot(std::vector<ProcessEntry>& processes) override;
  std::unique_ptr<OpenedProcess> Open(uint32_t id, ProcessAccess access,
                                      Status* error = nullptr) override;
};

}  // namespace corvane::platform::win32
