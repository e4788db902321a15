/*
 * Creates a volatile registry symbolic link under HKEY_CURRENT_USER for a test and removes it
 * again. The constructor creates the link key with REG_OPTION_CREATE_LINK and then stores the
 * kernel-namespace target path as its REG_LINK value "SymbolicLinkValue". made() is true only when
 * both steps succeed. The destructor reopens the link itself with REG_OPTION_OPEN_LINK and deletes
 * it through NtDeleteKey from ntdll.
 */
#include "wine/registry_link.h"

#include <windows.h>

namespace corvane::wine_tests {
namespace {

std::wstring Wide(const std::string& text) {
  return std::wstring(text.begin(), text.end());  // the test's names are ASCII
}

}  // namespace

RegistryLink::RegistryLink(const std::string& link_path, const std::string& sid,
                           const std::string& target_path)
    : link_path_(link_path) {
  HKEY link = nullptr;
  // When creation fails, made_ stays false and no value is written. The destructor still tries to
  // open and delete the path.
  if (RegCreateKeyExW(HKEY_CURRENT_USER, Wide(link_path).c_str(), 0, nullptr,
                      REG_OPTION_CREATE_LINK | REG_OPTION_VOLATILE,
                      KEY_ALL_ACCESS | KEY_CREATE_LINK, nullptr, &link, nullptr) != ERROR_SUCCESS)
    return;
  // With sid "S" and target_path "A\\B" this gives \Registry\User\S\A\B. The size passed below is
  // the character count times sizeof(wchar_t), so the value carries no terminating NUL.
  const std::wstring target = L"\\Registry\\User\\" + Wide(sid) + L"\\" + Wide(target_path);
  made_ = RegSetValueExW(link, L"SymbolicLinkValue", 0, REG_LINK,
                         reinterpret_cast<const BYTE*>(target.data()),
                         static_cast<DWORD>(target.size() * sizeof(wchar_t))) == ERROR_SUCCESS;
  RegCloseKey(link);
}

RegistryLink::~RegistryLink() {
  // Deleting by name would follow the link and delete its target; the link
  // goes through a handle to itself.
  using DeleteKey = LONG(WINAPI*)(HANDLE);
  const auto delete_key = reinterpret_cast<DeleteKey>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtDeleteKey")));
  HKEY link = nullptr;
  // If ntdll has no NtDeleteKey or the open fails, the link is left in place.
  if (delete_key && RegOpenKeyExW(HKEY_CURRENT_USER, Wide(link_path_).c_str(), REG_OPTION_OPEN_LINK,
                                  DELETE, &link) == ERROR_SUCCESS) {
    delete_key(link);
    RegCloseKey(link);
  }
}

}  // namespace corvane::wine_tests
