#pragma once

#include <span>
#include <string_view>

#include "changes/wipe_pass.h"
#include "platform/machine.h"

namespace corvane::changes {

// Destroys a file: writes each pass over it from its start and flushes it to
// the disk before the next (else the passes merge in the cache and only the
// last is written), renames it in its folder to a decimal number from 0 to
// 99,999 that no entry there has yet, so its name is gone too, and deletes it
// under the name it then really has. A file that cannot be opened alone for
// writing (read-only, in use elsewhere) is left untouched, and so is every
// file when passes is empty (invalid parameter). When no rename can be made
// the file is deleted under its own name. A link, a path through a linked
// folder and a file with more than one name (hard links) are refused before
// a byte is written. Reports the first failure; a missing file reports
// not_found().
platform::Status WipeFile(platform::Machine& machine, std::string_view path,
                          std::span<const WipePass> passes);

// The same with `passes` passes of "0" "1" text (at least one).
platform::Status WipeFile(platform::Machine& machine, std::string_view path, int passes);

}  // namespace corvane::changes
