#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "platform/value_types.h"

namespace corvane::platform {

// Which registry view a key is opened in on 64-bit Windows.
enum class RegView { Default, Force64, Force32 };

// Windows' limits on names, in UTF-16 units: one key name (a path component)
// and one value name.
inline constexpr size_t kMaxKeyNameLength = 255;
inline constexpr size_t kMaxValueNameLength = 16383;

enum class KeyAccess { Read, ReadWrite };

struct KeyInfo {
  uint32_t subkey_count = 0;
  uint32_t value_count = 0;
  uint32_t max_subkey_name = 0;  // characters
  uint32_t max_value_name = 0;   // characters
  uint32_t max_value_data = 0;   // bytes
};

// An open registry key. Names are UTF-8; key and value names compare
// case-insensitively as Windows does. The empty value name is the default value.
class RegKey {
 public:
  RegKey() = default;
  RegKey(const RegKey&) = delete;
  RegKey& operator=(const RegKey&) = delete;
  virtual ~RegKey() = default;

  virtual KeyInfo Info() = 0;

  // The fast subkey walk: enumerates indexes 0..count-1 and calls visit with
  // each name; visit returns false to end the walk early (abort).
  virtual void ForEachSubkey(const std::function<bool(std::string_view name)>& visit) = 0;
  std::vector<std::string> SubkeyNames();

  // Opens one subkey of this key for reading, relative to this handle: a
  // walk opens each key from its parent rather than from the root down.
  // nullptr when it cannot be opened.
  virtual std::unique_ptr<RegKey> OpenSubkey(std::string_view name) = 0;
  // OpenSubkey for walks over a whole tree: nullptr as well when the subkey
  // is a symbolic link to another key (CurrentControlSet, a user's
  // Software\Classes), so that a walk meets every key once, under its real
  // path. Lookups by path still go through links.
  virtual std::unique_ptr<RegKey> OpenSubkeyNoLink(std::string_view name) = 0;

  virtual std::vector<std::string> ValueNames() = 0;
  // Each value with its data, in enumeration order; visit returns false to
  // stop. Values that cannot be read are left out. visit must not change
  // this key. This default reads the names, then each value by name.
  virtual void ForEachNamedValue(
      const std::function<bool(const std::string& name, const RawValue& value)>& visit);
  virtual bool ValueExists(std::string_view name) = 0;
  // nullopt when the value does not exist or cannot be read.
  virtual std::optional<RawValue> Read(std::string_view name) = 0;
  virtual Status Write(std::string_view name, const RawValue& value) = 0;
  virtual Status DeleteValue(std::string_view name) = 0;

  // Convenience typed reads/writes over Read/Write.
  std::optional<DataType> GetDataType(std::string_view name);
  // "" for a missing value; nullopt for a value that is not a string type.
  std::optional<std::string> ReadString(std::string_view name);
  std::optional<uint32_t> ReadDword(std::string_view name);
  Status WriteString(std::string_view name, std::string_view value) {
    return Write(name, RawValue::String(value));
  }
  Status WriteExpandString(std::string_view name, std::string_view value) {
    return Write(name, RawValue::ExpandString(value));
  }
  Status WriteDword(std::string_view name, uint32_t value) {
    return Write(name, RawValue::Dword(value));
  }
  Status WriteBool(std::string_view name, bool value) { return WriteDword(name, value ? 1 : 0); }
};

// The registry of one machine (the live one or a simulated one). Paths are
// relative to the root, backslash-separated; a leading backslash is accepted.
class Registry {
 public:
  Registry() = default;
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;
  virtual ~Registry() = default;

  // Opens a key. With create, missing keys along the path are created.
  // Returns nullptr when it cannot be opened; error receives the reason.
  virtual std::unique_ptr<RegKey> Open(RootKey root, std::string_view path, KeyAccess access,
                                       bool create = false, RegView view = RegView::Default,
                                       Status* error = nullptr) = 0;

  // Deletes the key with all its subkeys. A missing key reports not_found().
  virtual Status DeleteKeyTree(RootKey root, std::string_view path,
                               RegView view = RegView::Default) = 0;

  // Shortcuts over Open.
  std::unique_ptr<RegKey> OpenRead(RootKey root, std::string_view path) {
    return Open(root, path, KeyAccess::Read);
  }
  std::unique_ptr<RegKey> OpenWrite(RootKey root, std::string_view path, bool create) {
    return Open(root, path, KeyAccess::ReadWrite, create);
  }
  bool KeyExists(RootKey root, std::string_view path) { return OpenRead(root, path) != nullptr; }
};

// Joins a parent path and a child name ("" parent gives the name alone).
std::string JoinKeyPath(std::string_view parent, std::string_view child);
// Strips leading and trailing backslashes.
std::string_view TrimKeyPath(std::string_view path);

}  // namespace corvane::platform
