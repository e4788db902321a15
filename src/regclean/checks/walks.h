#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "regclean/checks/check.h"

namespace corvane::regclean {

// The fast subkey walk over root\path: calls visit with each subkey name, in
// the registry's order, until the scan is asked to stop. Returns false when
// the key does not open.
bool WalkSubkeys(CheckContext& ctx, core::RootKey root, std::string_view path,
                 const std::function<void(std::string_view name)>& visit);

// A deep walk over every key below a start key, depth first. Each key is
// opened once. Per key: the stop test, the count with the every-200th progress
// text (root name + "\" + path), ProgressTick, then the callbacks.
struct TreeWalk {
  // false skips the key: no visit, no descent. Optional.
  std::function<bool(const std::string& path, std::string_view name)> enter;
  // The key's own tests. Optional.
  std::function<void(const std::string& path, platform::RegKey& key)> visit;
  // false keeps the walk out of the key's subkeys. Optional.
  std::function<bool(const std::string& path)> descend;
};
void WalkKeyTree(CheckContext& ctx, core::RootKey root, std::string_view start_path,
                 const TreeWalk& walk);

// Opens parent_path\sub below root for reading. With the parent already
// open (parent not null) and sub one plain name, the key is opened from the
// parent's handle, sparing a walk from the root; otherwise, and so also where
// the parent itself refused to open, by its full path as before.
std::unique_ptr<platform::RegKey> OpenBelow(CheckContext& ctx, core::RootKey root,
                                            platform::RegKey* parent, std::string_view parent_path,
                                            std::string_view sub);

// The value-test loop: each value of key in order, read once, until the scan
// is asked to stop. Values that cannot be read are skipped.
void ForEachValue(
    CheckContext& ctx, platform::RegKey& key,
    const std::function<void(const std::string& name, const core::RawValue& value)>& visit);

}  // namespace corvane::regclean
