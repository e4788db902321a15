#pragma once

#include <string_view>

#include "platform/registry.h"

namespace corvane::platform::sim {

// Copies a key with its values and everything below it to another place,
// merging over what is there. Used where a real registry shows one tree in two
// places (symbolic link keys, CurrentControlSet), which the in-memory
// registry holds as two copies. The target must not lie inside the source.
// False when a key cannot be read or written.
bool CopyKeyTree(Registry& registry, RootKey from_root, std::string_view from_path, RootKey to_root,
                 std::string_view to_path);

}  // namespace corvane::platform::sim
