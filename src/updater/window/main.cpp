// CorvaneUpdate.exe: downloads the files Update.ini lists into its own
// folder, checks each against its published digest, replaces the installed
// files (keeping ".BAK" copies) and starts the first one.

#include "platform/win32/win.h"

#include <string>

#include "core/version.h"
#include "core/wide.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_http.h"
#include "platform/win32/win32_processes.h"
#include "platform/win32/win32_system_info.h"
#include "ui/message_loop.h"
#include "ui/runtime.h"
#include "updater/window/update_form.h"

using namespace corvane;

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
  ui::InitGuiRuntime();
  platform::win32::Win32FileSystem files;
  platform::win32::Win32SystemInfo system;
  platform::win32::Win32Processes processes;
  platform::win32::Win32Http http(
      core::ToWide(std::string("CorvaneUpdate/") + core::kProgramVersion));
  updater::TCorvaneUpdateForm form(files, http, processes, system.ProgramDirectory());
  if (!form.Create()) return 1;
  ShowWindow(form.hwnd(), show == SW_HIDE ? SW_SHOWNORMAL : show);
  UpdateWindow(form.hwnd());
  return ui::RunMessageLoop(form.hwnd());
}
