#pragma once

#include "platform/processes.h"

namespace corvane::platform::win32 {

// Starts programs with CreateProcessW.
class Win32Processes : public Processes {
 public:
  ProcessResult Start(const std::string& command_line, ShowWindow show, bool wait) override;
};

}  // namespace corvane::platform::win32
