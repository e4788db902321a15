#pragma once

#include <string_view>

#include "platform/machine.h"

namespace corvane::changes {

// Destroys a file: writes the bytes "0" "1" over it again and again, passes
// times from its start (a file of odd size grows by one byte), renames it in
// its folder to a decimal number from 0 to 99,999 that no other entry there
// has, so its name is gone too, and deletes it. A file that cannot be
// overwritten (read-only, in use) is left as it is. Reports the first failure;
// a missing file reports not_found().
platform::Status WipeFile(platform::Machine& machine, std::string_view path, int passes);

}  // namespace corvane::changes
