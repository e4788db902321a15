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

// CreateProcessW may write into the command line, so it gets its own copy.
bool CreateWithShow(const std::string& command_line, ShowWindow show, PROCESS_INFORMATION& info) {
  std::wstring text = ToWide(command_line);
  std::vector<wchar_t> mutable_line(text.begin(), text.end());
  mutable_line.push_back(L'\0');

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = ShowCommand(show);
  info = PROCESS_INFORMATION{};
  return CreateProcessW(nullptr, mutable_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info) != 0;
}

class Win32StartedProcess final : public StartedProcess {
 public:
  explicit Win32StartedProcess(HANDLE process) : process_(process) {}

  std::optional<uint32_t> WaitForExit(uint32_t timeout_ms) override {
    if (WaitForSingleObject(process_.get(), timeout_ms) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    if (!GetExitCodeProcess(process_.get(), &code)) return std::nullopt;
    return code;
  }

  Status Terminate() override {
    if (!TerminateProcess(process_.get(), 1)) return Status::Error(GetLastError());
    // Termination is asynchronous; the process is gone once its handle signals.
    WaitForSingleObject(process_.get(), 5000);
    return Status::Ok();
  }

 private:
  UniqueKernelHandle process_;
};

}  // namespace

ProcessResult Win32Processes::Start(const std::string& command_line, ShowWindow show, bool wait) {
  ProcessResult result;
  PROCESS_INFORMATION info{};
  if (!CreateWithShow(command_line, show, info)) {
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

std::unique_ptr<StartedProcess> Win32Processes::Launch(const std::string& command_line,
                                                       ShowWindow show, Status* error) {
  PROCESS_INFORMATION info{};
  if (!CreateWithShow(command_line, show, info)) {
    if (error) *error = Status::Error(GetLastError());
    return nullptr;
  }
  UniqueKernelHandle thread(info.hThread);
  return std::make_unique<Win32StartedProcess>(info.hProcess);
}

}  // namespace corvane::platform::win32
