#include "platform/win32/win32_registry.h"

#include <vector>

#include "platform/win32/wide.h"

namespace corvane::platform::win32 {
namespace {

// Key names are at most 255 characters, value names 16383.
constexpr DWORD kKeyNameChars = 256;
constexpr DWORD kMaxNameChars = 32768;

Status FromCode(LONG code) {
  return Status::Error(static_cast<uint32_t>(code));
}

}  // namespace

HKEY RootHandle(RootKey root) {
  switch (root) {
    case RootKey::ClassesRoot:
      return HKEY_CLASSES_ROOT;
    case RootKey::CurrentUser:
      return HKEY_CURRENT_USER;
    case RootKey::LocalMachine:
      return HKEY_LOCAL_MACHINE;
    case RootKey::Users:
      return HKEY_USERS;
    case RootKey::CurrentConfig:
      return HKEY_CURRENT_CONFIG;
  }
  return nullptr;
}

REGSAM ViewFlag(RegView view) {
  switch (view) {
    case RegView::Force64:
      return KEY_WOW64_64KEY;
    case RegView::Force32:
      return KEY_WOW64_32KEY;
    case RegView::Default:
      break;
  }
  return 0;
}

KeyInfo Win32RegKey::Info() {
  KeyInfo info;
  DWORD subkeys = 0, max_subkey = 0, values = 0, max_value_name = 0, max_value_data = 0;
  if (RegQueryInfoKeyW(key_.get(), nullptr, nullptr, nullptr, &subkeys, &max_subkey, nullptr,
                       &values, &max_value_name, &max_value_data, nullptr,
                       nullptr) == ERROR_SUCCESS) {
    info.subkey_count = subkeys;
    info.value_count = values;
    info.max_subkey_name = max_subkey;
    info.max_value_name = max_value_name;
    info.max_value_data = max_value_data;
  }
  return info;
}

void Win32RegKey::ForEachSubkey(const std::function<bool(std::string_view name)>& visit) {
  const KeyInfo info = Info();
  std::vector<wchar_t> name(std::max<DWORD>(kKeyNameChars, info.max_subkey_name + 1));
  for (DWORD index = 0; index < info.subkey_count; ++index) {
    DWORD length = static_cast<DWORD>(name.size());
    LONG rc =
        RegEnumKeyExW(key_.get(), index, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
    // A name that does not fit is read again with room for it, never skipped.
    while (rc == ERROR_MORE_DATA && name.size() < kMaxNameChars) {
      name.resize(name.size() * 2);
      length = static_cast<DWORD>(name.size());
      rc = RegEnumKeyExW(key_.get(), index, name.data(), &length, nullptr, nullptr, nullptr,
                         nullptr);
    }
    if (rc == ERROR_NO_MORE_ITEMS) break;  // keys removed while we walk
    if (rc != ERROR_SUCCESS) continue;
    if (!visit(FromWide(name.data(), length))) break;
  }
}

std::vector<std::string> Win32RegKey::ValueNames() {
  std::vector<std::string> names;
  const KeyInfo info = Info();
  std::vector<wchar_t> name(std::max<DWORD>(kKeyNameChars, info.max_value_name + 1));
  for (DWORD index = 0;; ++index) {
    DWORD length = static_cast<DWORD>(name.size());
    LONG rc =
        RegEnumValueW(key_.get(), index, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
    while (rc == ERROR_MORE_DATA && name.size() < kMaxNameChars) {
      name.resize(name.size() * 2);
      length = static_cast<DWORD>(name.size());
      rc = RegEnumValueW(key_.get(), index, name.data(), &length, nullptr, nullptr, nullptr,
                         nullptr);
    }
    if (rc == ERROR_NO_MORE_ITEMS) break;
    if (rc != ERROR_SUCCESS) {
      if (index >= info.value_count) break;
      continue;
    }
    names.push_back(FromWide(name.data(), length));
  }
  return names;
}

bool Win32RegKey::ValueExists(std::string_view name) {
  const std::wstring wname = ToWide(name);
  return RegQueryValueExW(key_.get(), wname.c_str(), nullptr, nullptr, nullptr, nullptr) ==
         ERROR_SUCCESS;
}

std::optional<RawValue> Win32RegKey::Read(std::string_view name) {
  const std::wstring wname = ToWide(name);
  DWORD type = 0, size = 0;
  LONG rc = RegQueryValueExW(key_.get(), wname.c_str(), nullptr, &type, nullptr, &size);
  if (rc != ERROR_SUCCESS) return std::nullopt;
  RawValue value;
  // The value may grow between the two calls; follow it a few times.
  for (int attempt = 0; attempt < 8; ++attempt) {
    value.data.resize(std::max<DWORD>(size, 1));
    size = static_cast<DWORD>(value.data.size());
    rc = RegQueryValueExW(key_.get(), wname.c_str(), nullptr, &type, value.data.data(), &size);
    if (rc != ERROR_MORE_DATA) break;
  }
  if (rc != ERROR_SUCCESS) return std::nullopt;
  value.type = type;
  value.data.resize(size);
  return value;
}

Status Win32RegKey::Write(std::string_view name, const RawValue& value) {
  const std::wstring wname = ToWide(name);
  // RegSetValueEx adds a terminator to a string whose next character in memory
  // is NUL, and peeks one character before a one-byte string. Non-zero guard
  // bytes on both sides make it store exactly the bytes given.
  std::vector<BYTE> buffer(value.data.size() + 4, 0xFF);
  std::copy(value.data.begin(), value.data.end(), buffer.begin() + 2);
  const LONG rc = RegSetValueExW(key_.get(), wname.c_str(), 0, value.type, buffer.data() + 2,
                                 static_cast<DWORD>(value.data.size()));
  return FromCode(rc);
}

Status Win32RegKey::DeleteValue(std::string_view name) {
  const std::wstring wname = ToWide(name);
  return FromCode(RegDeleteValueW(key_.get(), wname.c_str()));
}

std::unique_ptr<RegKey> Win32RegKey::OpenSubkey(std::string_view name) {
  UniqueKey key;
  if (RegOpenKeyExW(key_.get(), ToWide(name).c_str(), 0, KEY_READ | view_, key.put()) !=
      ERROR_SUCCESS)
    return nullptr;
  return std::make_unique<Win32RegKey>(std::move(key), view_);
}

std::unique_ptr<RegKey> Win32RegKey::OpenSubkeyNoLink(std::string_view name) {
  // Opened as itself rather than followed, a link key holds its target in
  // "SymbolicLinkValue" (type REG_LINK); any other key opens as usual.
  UniqueKey key;
  if (RegOpenKeyExW(key_.get(), ToWide(name).c_str(), REG_OPTION_OPEN_LINK, KEY_READ | view_,
                    key.put()) != ERROR_SUCCESS)
    return nullptr;
  DWORD type = REG_NONE;
  if (RegQueryValueExW(key.get(), L"SymbolicLinkValue", nullptr, &type, nullptr, nullptr) ==
          ERROR_SUCCESS &&
      type == REG_LINK)
    return nullptr;
  return std::make_unique<Win32RegKey>(std::move(key), view_);
}

std::unique_ptr<RegKey> Win32Registry::Open(RootKey root, std::string_view path, KeyAccess access,
                                            bool create, RegView view, Status* error) {
  const std::wstring wpath = ToWide(TrimKeyPath(path));
  const REGSAM sam = (access == KeyAccess::Read ? KEY_READ : KEY_READ | KEY_WRITE) | ViewFlag(view);
  UniqueKey key;
  LONG rc;
  if (create) {
    rc = RegCreateKeyExW(RootHandle(root), wpath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, sam,
                         nullptr, key.put(), nullptr);
  } else {
    rc = RegOpenKeyExW(RootHandle(root), wpath.c_str(), 0, sam, key.put());
  }
  if (error) *error = FromCode(rc);
  if (rc != ERROR_SUCCESS) return nullptr;
  return std::make_unique<Win32RegKey>(std::move(key), ViewFlag(view));
}

Status Win32Registry::DeleteKeyTree(RootKey root, std::string_view path, RegView view) {
  const std::string_view trimmed = TrimKeyPath(path);
  // An empty path would name the root itself: all of HKEY_CURRENT_USER, say.
  if (trimmed.empty()) return Status::Error(kErrorInvalidParameter);
  const std::wstring wpath = ToWide(trimmed);
  const REGSAM flag = ViewFlag(view);
  {
    UniqueKey key;
    LONG rc = RegOpenKeyExW(RootHandle(root), wpath.c_str(), 0,
                            KEY_READ | KEY_SET_VALUE | DELETE | flag, key.put());
    if (rc != ERROR_SUCCESS) return FromCode(rc);
    rc = RegDeleteTreeW(key.get(), nullptr);
    if (rc != ERROR_SUCCESS) return FromCode(rc);
  }
  return FromCode(RegDeleteKeyExW(RootHandle(root), wpath.c_str(), flag, 0));
}

}  // namespace corvane::platform::win32
