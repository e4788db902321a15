#include "wine/registry_link.h"

#include <windows.h>

namespace corvane::wine_tests {
namespace {

std::wstring Wide(const std::string& text) {
  return std::wstring(text.begin(), text.end());  // the test's names are ASCII
}

}  // namespace

bool CreateRegistryLink(const std::string& link_path, const std::string& sid,
                        const std::string& target_path) {
  HKEY link = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, Wide(link_path).c_str(), 0, nullptr,
                      REG_OPTION_CREATE_LINK | REG_OPTION_VOLATILE,
                      KEY_ALL_ACCESS | KEY_CREATE_LINK, nullptr, &link, nullptr) != ERROR_SUCCESS)
    return false;
  const std::wstring target = L"\\Registry\\User\\" + Wide(sid) + L"\\" + Wide(target_path);
  const LONG rc = RegSetValueExW(link, L"SymbolicLinkValue", 0, REG_LINK,
                                 reinterpret_cast<const BYTE*>(target.data()),
                                 static_cast<DWORD>(target.size() * sizeof(wchar_t)));
  RegCloseKey(link);
  return rc == ERROR_SUCCESS;
}

}  // namespace corvane::wine_tests
