#pragma once

#include <string>

namespace corvane::app {

// The running program file's full path.
std::string ProgramFilePath();

}  // namespace corvane::app
