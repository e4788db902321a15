#include "privacy/folder_entries.h"

#include <algorithm>

#include "core/text.h"

namespace corvane::privacy {
namespace {

constexpr uint32_t kWalkedAttributeWords[] = {2, 4, 16, 19, 22, 32, 128, 256};
// The bin takes every entry whose attribute word is below this.
constexpr uint32_t kRecycledAttributeLimit = 101;

}  // namespace

bool IsWalkedAttributeWord(uint32_t attributes) {
  return std::find(std::begin(kWalkedAttributeWords), std::end(kWalkedAttributeWords),
                   attributes) != std::end(kWalkedAttributeWords);
}

bool ForEachRecycleEntry(
    platform::Machine& machine, std::string_view root,
    const std::function<bool(const std::string& path, const platform::DirEntry& entry)>& fn) {
  const std::string sid = machine.system.UserSid();
  for (std::string_view bin : kRecycleBinFolders) {
    std::string dir = platform::JoinPath(root, bin);
    if (!machine.files.DirectoryExists(dir)) continue;
    if (!sid.empty() && machine.files.DirectoryExists(platform::JoinPath(dir, sid)))
      dir = platform::JoinPath(dir, sid);
    bool stopped = false;
    machine.files.ForEachEntry(dir, [&](const platform::DirEntry& e) {
      const std::string upper = core::UpperCase(e.name);
      if (upper == "." || upper == ".." || upper == "INFO2" || upper == "DESKTOP.INI") return true;
      if (e.attributes >= kRecycledAttributeLimit) return true;
      stopped = !fn(platform::JoinPath(dir, e.name), e);
      return !stopped;
    });
    if (stopped) return false;
  }
  return true;
}

}  // namespace corvane::privacy
