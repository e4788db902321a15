// Win32FileSystem::VersionInfo: the string table of a file's version resource.
#include "platform/win32/win.h"

#include <cstdio>

#include "platform/win32/wide.h"
#include "platform/win32/win32_file_system.h"

namespace corvane::platform::win32 {
namespace {

std::string QueryString(const std::vector<BYTE>& block, const std::wstring& table,
                        const wchar_t* field) {
  const std::wstring sub = L"\\StringFileInfo\\" + table + L"\\" + field;
  void* text = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), sub.c_str(), &text, &length) || !text || length == 0) return {};
  // length counts characters and may include the terminator.
  std::wstring_view value(static_cast<const wchar_t*>(text), length);
  const auto nul = value.find(L'\0');
  if (nul != std::wstring_view::npos) value = value.substr(0, nul);
  return FromWide(value);
}

// The string tables to try: the ones the resource lists, then the usual US English ones.
std::vector<std::wstring> StringTables(const std::vector<BYTE>& block) {
  std::vector<std::wstring> tables;
  struct Translation {
    WORD language;
    WORD code_page;
  };
  void* data = nullptr;
  UINT length = 0;
  if (VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &data, &length) && data) {
    const auto* list = static_cast<const Translation*>(data);
    for (UINT i = 0; i < length / sizeof(Translation); ++i) {
      wchar_t name[16];
      std::swprintf(name, 16, L"%04x%04x", list[i].language, list[i].code_page);
      tables.emplace_back(name);
    }
  }
  tables.emplace_back(L"040904b0");
  tables.emplace_back(L"040904e4");
  return tables;
}

std::string FixedVersion(const std::vector<BYTE>& block) {
  void* data = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), L"\\", &data, &length) || length < sizeof(VS_FIXEDFILEINFO))
    return {};
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(data);
  char text[64];
  std::snprintf(text, sizeof text, "%lu.%lu.%lu.%lu",
                static_cast<unsigned long>(HIWORD(fixed->dwFileVersionMS)),
                static_cast<unsigned long>(LOWORD(fixed->dwFileVersionMS)),
                static_cast<unsigned long>(HIWORD(fixed->dwFileVersionLS)),
                static_cast<unsigned long>(LOWORD(fixed->dwFileVersionLS)));
  return text;
}

}  // namespace

std::optional<FileVersionInfo> Win32FileSystem::VersionInfo(std::string_view path) {
  const std::wstring wpath = ToWide(path);
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(wpath.c_str(), &ignored);
  if (size == 0) return std::nullopt;
  std::vector<BYTE> block(size);
  if (!GetFileVersionInfoW(wpath.c_str(), 0, size, block.data())) return std::nullopt;

  FileVersionInfo info;
  for (const std::wstring& table : StringTables(block)) {
    info.company_name = QueryString(block, table, L"CompanyName");
    info.file_description = QueryString(block, table, L"FileDescription");
    info.file_version = QueryString(block, table, L"FileVersion");
    info.product_name = QueryString(block, table, L"ProductName");
    if (!info.company_name.empty() || !info.file_description.empty() ||
        !info.file_version.empty() || !info.product_name.empty())
      break;
  }
  if (info.file_version.empty()) info.file_version = FixedVersion(block);
  return info;
}

}  // namespace corvane::platform::win32
