#pragma once

#include "platform/win32/win.h"

#include <memory>
#include <string_view>

#include "platform/registry.h"
#include "platform/win32/handles.h"

namespace corvane::platform::win32 {

// The predefined handle of a root key (HKEY_CLASSES_ROOT ...).
HKEY RootHandle(RootKey root);
// KEY_WOW64_64KEY / KEY_WOW64_32KEY for a view, 0 for the default.
REGSAM ViewFlag(RegView view);

// An open key of the live registry.
class Win32RegKey : public RegKey {
 public:
  // view: the view flag the key was opened with, kept for its subkeys.
  explicit Win32RegKey(UniqueKey key, REGSAM view = 0) : key_(std::move(key)), view_(view) {}

  HKEY handle() const { return key_.get(); }

  KeyInfo Info() override;
  void ForEachSubkey(const std::function<bool(std::string_view name)>& visit) override;
  std::unique_ptr<RegKey> OpenSubkey(std::string_view name) override;
  std::unique_ptr<RegKey> OpenSubkeyNoLink(std::string_view name) override;
  std::vector<std::string> ValueNames() override;
  bool ValueExists(std::string_view name) override;
  std::optional<RawValue> Read(std::string_view name) override;
  Status Write(std::string_view name, const RawValue& value) override;
  Status DeleteValue(std::string_view name) override;

 private:
  UniqueKey key_;
  REGSAM view_;
};

// The live registry through advapi32's wide functions.
class Win32Registry : public Registry {
 public:
  std::unique_ptr<RegKey> Open(RootKey root, std::string_view path, KeyAccess access,
                               bool create = false, RegView view = RegView::Default,
                               Status* error = nullptr) override;
  Status DeleteKeyTree(RootKey root, std::string_view path,
                       RegView view = RegView::Default) override;
};

}  // namespace corvane::platform::win32
