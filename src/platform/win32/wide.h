#pragma once

#include <string>

#include "core/wide.h"

namespace corvane::platform::win32 {

using core::FromWide;
using core::ToWide;

// Drops trailing backslashes, but keeps the one of a drive root ("C:\").
std::string WithoutTrailingBackslash(std::string path);

}  // namespace corvane::platform::win32
