#include "app/gui/shell_actions.h"

#include "platform/win32/win.h"

#include <shellapi.h>

#include <string>

#include "app/http_handler.h"
#include "app/shared_functions.h"
#include "core/wide.h"

namespace corvane::app {
namespace {

std::string ShortPath(const std::string& path) {
  std::wstring wide = core::ToWide(path);
  wchar_t buffer[MAX_PATH] = {};
  DWORD n = GetShortPathNameW(wide.c_str(), buffer, MAX_PATH);
  return n > 0 && n < MAX_PATH ? core::FromWide(buffer) : path;
}

HWND FindRegedit() {
  return FindWindowW(L"RegEdit_RegEdit", nullptr);
}

// The editor's tree may sit in a frame inside its main window: search all levels.
HWND FindDescendant(HWND parent, const wchar_t* class_name) {
  for (HWND child = FindWindowExW(parent, nullptr, nullptr, nullptr); child;
       child = FindWindowExW(parent, child, nullptr, nullptr)) {
    wchar_t name[64] = {};
    GetClassNameW(child, name, 64);
    if (lstrcmpiW(name, class_name) == 0) return child;
    if (HWND found = FindDescendant(child, class_name)) return found;
  }
  return nullptr;
}

}  // namespace

void OpenUrl(platform::Machine& machine, std::string_view address) {
  std::string handler = EnsureHttpHandler(machine);
  std::wstring target = core::ToWide(address);
  auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (result > 32 || handler.empty() || !ContainsText(address, "HTTP")) return;
  std::string program = HandlerProgram(handler);
  if (program.empty()) return;
  machine.processes.Start(ShortPath(program) + " " + std::string(address),
                          platform::ShowWindow::Maximized, false);
}

void LocateInRegedit(std::string_view key_path) {
  std::wstring path = core::ToWide(Trim(key_path));
  if (path.empty()) return;
  HWND editor = FindRegedit();
  if (!editor) {
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = L"open";
    info.lpFile = L"regedit.exe";
    info.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExW(&info) && info.hProcess) {
      WaitForInputIdle(info.hProcess, 200);
      CloseHandle(info.hProcess);
    }
    editor = FindRegedit();
    if (!editor) return;
  }
  ShowWindow(editor, SW_SHOW);
  HWND tree = FindDescendant(editor, L"SysTreeView32");
  if (!tree) return;
  SetForegroundWindow(tree);
  SetFocus(tree);
  // Collapse to the top, open "Computer", then walk down by typing: a
  // backslash opens the selected key, other characters select by name.
  for (int i = 0; i < 30; ++i) SendMessageW(tree, WM_KEYDOWN, VK_LEFT, 0);
  SendMessageW(tree, WM_KEYDOWN, VK_RIGHT, 0);
  for (wchar_t c : path) {
    if (c == L'\\') {
      SendMessageW(tree, WM_KEYDOWN, VK_RIGHT, 0);
    } else {
      SendMessageW(tree, WM_CHAR, c, 0);
    }
  }
}

}  // namespace corvane::app
