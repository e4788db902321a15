// Corvane.exe: loads the settings, sets up the data module and runs the main
// window until it is closed.

#include "platform/win32/win.h"

#include "main/live_session.h"
#include "main/live_update.h"
#include "main/main_form.h"
#include "ui/message_loop.h"
#include "ui/runtime.h"

using namespace corvane;

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
  ui::InitGuiRuntime();
  app::LiveSession session;
  // A newer version the user agrees to install ends the program here: the
  // updater replaces its files.
  if (app::CheckForUpdatesAtStartUp(session.ctx)) return 0;

  app::TCorvaneMainForm main_form(session.ctx);
  if (!main_form.Create()) return 1;
  ShowWindow(main_form.hwnd(), show == SW_HIDE ? SW_SHOWNORMAL : show);
  UpdateWindow(main_form.hwnd());

  return ui::RunMessageLoop(main_form.hwnd());
}
