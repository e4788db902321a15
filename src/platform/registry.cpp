/*
 * Builds RegKey's typed reads and subkey listing on its virtual Read, ValueNames and
 * ForEachSubkey, and adds helpers that join and trim backslash-separated key paths.
 */
#include "platform/registry.h"

namespace corvane::platform {

void RegKey::ForEachNamedValue(
    const std::function<bool(const std::string& name, const RawValue& value)>& visit) {
  // Each name is read again through Read, so a value that was removed or cannot be read between
  // the two steps is skipped.
  for (const std::string& name : ValueNames()) {
    auto value = Read(name);
    if (value && !visit(name, *value)) return;
  }
}

std::vector<std::string> RegKey::SubkeyNames() {
  std::vector<std::string> names;
  ForEachSubkey([&](std::string_view name) {
    names.emplace_back(name);
    return true;
  });
  return names;
}

std::optional<DataType> RegKey::GetDataType(std::string_view name) {
  auto v = Read(name);
  if (!v) return std::nullopt;
  return v->data_type();
}

std::optional<std::string> RegKey::ReadString(std::string_view name) {
  auto v = Read(name);
  // A missing value gives "" and a non-string value gives nullopt; REG_EXPAND_SZ text comes back
  // unexpanded.
  if (!v) return std::string();
  if (v->type != kRegSz && v->type != kRegExpandSz) return std::nullopt;
  return v->AsString();
}

std::optional<uint32_t> RegKey::ReadDword(std::string_view name) {
  auto v = Read(name);
  // Only REG_DWORD passes; a big-endian DWORD gives nullopt.
  if (!v || v->type != kRegDword) return std::nullopt;
  return v->AsDword();
}

std::string JoinKeyPath(std::string_view parent, std::string_view child) {
  // Only the parent is trimmed: "\Software\" and "X" give "Software\X".
  parent = TrimKeyPath(parent);
  if (parent.empty()) return std::string(child);
  std::string out(parent);
  out += '\\';
  out += child;
  return out;
}

std::string_view TrimKeyPath(std::string_view path) {
  while (!path.empty() && path.front() == '\\') path.remove_prefix(1);
  while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  return path;
}

}  // namespace corvane::platform
