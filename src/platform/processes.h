#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/status.h"

namespace corvane::platform {

enum class ShowWindow { Hidden, Normal, Maximized };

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
};

}  // namespace corvane::platform
