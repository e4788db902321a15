#include "platform/win32/win32_processes.h"

#include "platform/win32/win.h"

#include <vector>

#include "platform/win32/handles.h"
#include "platform/win32/wide.h"

namespace corvane::platform::win32 {
namespace {

WORD ShowCommand(ShowWindow show) {
  switch (show) {
    case ShowWindow::Hidden:
      return SW_HIDE;
    case ShowWindow::Maximized:
      return SW_SHOWMAXIMIZED;
    case ShowWindow::Normal:
      break;
  }
  return SW_SHOWNORMAL;
}

}  // namespace

ProcessResult Win32Processes::Start(const std::string& command_line, ShowWindow show, bool wait) {
  ProcessResult result;
  // CreateProcessW may write into the command line, so it gets its own copy.
  std::wstring text = ToWide(command_line);
  std::vector<wchar_t> mutable_line(text.begin(), text.end());
  mutable_line.push_back(L'\0');

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = ShowCommand(show);
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(nullptr, mutable_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &info)) {
    result.status = Status::Error(GetLastError());
    return result;
  }
  UniqueKernelHandle process(info.hProcess);
  UniqueKernelHandle thread(info.hThread);
  if (wait) {
    if (WaitForSingleObject(process.get(), INFINITE) != WAIT_OBJECT_0) {
      result.status = Status::Error(GetLastError());
      return result;
    }
    DWORD code = 0;
    if (GetExitCodeProcess(process.get(), &code)) result.exit_code = code;
  }
  return result;
}

}  // namespace corvane::platform::win32
