#pragma once

#include "platform/win32/win.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace corvane::ui {

// One line of a file dialog's type list: {L"Registry files", L"*.reg"}.
struct FileFilter {
  std::wstring_view name;
  std::wstring_view patterns;  // ';'-separated
};

// Asks for an existing file. Returns its full path, or nothing when the user
// cancels. The process's current directory is the same afterwards whatever
// folders the user browsed (the open dialog moves it while browsing).
std::optional<std::wstring> ChooseOpenFile(HWND owner, std::wstring_view title,
                                           std::span<const FileFilter> filters,
                                           std::wstring_view initial_dir);

// Asks for a file-system folder, starting at `initial`. Returns its full
// path, or nothing when the user cancels. Leaves the current directory alone.
std::optional<std::wstring> ChooseFolder(HWND owner, std::wstring_view title,
                                         std::wstring_view initial);

}  // namespace corvane::ui
