#include "ui/file_dialogs.h"

#include <commdlg.h>
#include <shlobj.h>

#include <vector>

#include "core/unique_resource.h"

namespace corvane::ui {
namespace {

constexpr DWORD kLongPath = 32768;

std::wstring CurrentDirectory() {
  std::wstring dir(kLongPath, L'\0');
  const DWORD n = GetCurrentDirectoryW(kLongPath, dir.data());
  dir.resize(n < kLongPath ? n : 0);
  return dir;
}

// Puts the current directory back when the scope ends: a dialog that browses
// must not move the directory relative paths elsewhere are resolved against.
auto KeepCurrentDirectory() {
  return core::ScopeGuard([dir = CurrentDirectory()] {
    if (!dir.empty()) SetCurrentDirectoryW(dir.c_str());
  });
}

// The dialog's type list: name and patterns, each ending in a null, the list
// ending in one more.
std::wstring FilterList(std::span<const FileFilter> filters) {
  std::wstring list;
  for (const FileFilter& f : filters) {
    list.append(f.name).push_back(L'\0');
    list.append(f.patterns).push_back(L'\0');
  }
  list.push_back(L'\0');
  return list;
}

struct ItemListTraits {
  using Type = LPITEMIDLIST;
  static Type Invalid() { return nullptr; }
  static void Close(Type list) { CoTaskMemFree(list); }
};

int CALLBACK SelectInitialFolder(HWND dialog, UINT msg, LPARAM, LPARAM initial) {
  if (msg == BFFM_INITIALIZED && initial) {
    SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, initial);
  }
  return 0;
}

}  // namespace

std::optional<std::wstring> ChooseOpenFile(HWND owner, std::wstring_view title,
                                           std::span<const FileFilter> filters,
                                           std::wstring_view initial_dir) {
  auto kept = KeepCurrentDirectory();
  const std::wstring title_text(title);
  const std::wstring filter_list = FilterList(filters);
  const std::wstring dir(initial_dir);
  std::vector<wchar_t> path(kLongPath, L'\0');

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filters.empty() ? nullptr : filter_list.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = path.data();
  ofn.nMaxFile = static_cast<DWORD>(path.size());
  ofn.lpstrInitialDir = dir.empty() ? nullptr : dir.c_str();
  ofn.lpstrTitle = title_text.empty() ? nullptr : title_text.c_str();
  ofn.Flags =
      OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
  if (!GetOpenFileNameW(&ofn)) return std::nullopt;
  return std::wstring(path.data());
}

std::optional<std::wstring> ChooseFolder(HWND owner, std::wstring_view title,
                                         std::wstring_view initial) {
  auto kept = KeepCurrentDirectory();
  const std::wstring title_text(title);
  const std::wstring start(initial);

  BROWSEINFOW info{};
  info.hwndOwner = owner;
  info.lpszTitle = title_text.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  info.lpfn = &SelectInitialFolder;
  info.lParam = start.empty() ? 0 : reinterpret_cast<LPARAM>(start.c_str());
  core::UniqueResource<ItemListTraits> chosen(SHBrowseForFolderW(&info));
  if (!chosen) return std::nullopt;
  std::wstring path(MAX_PATH, L'\0');  // the size the call assumes
  if (!SHGetPathFromIDListW(chosen.get(), path.data())) return std::nullopt;
  path.resize(wcslen(path.c_str()));
  return path;
}

}  // namespace corvane::ui
