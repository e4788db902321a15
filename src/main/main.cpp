// Corvane.exe: loads the settings, sets up the data module and runs the main
// window until it is closed.

#include "platform/win32/win.h"

#include "main/live_session.h"
#include "app/gui/main_form.h"
#include "ui/runtime.h"

using namespace corvane;

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
  ui::InitGuiRuntime();
  app::LiveSession session;
  // The silent update check at start-up belongs here once the update check exists.

  app::TCorvaneMainForm main_form(session.ctx);
  if (!main_form.Create()) return 1;
  ShowWindow(main_form.hwnd(), show == SW_HIDE ? SW_SHOWNORMAL : show);
  UpdateWindow(main_form.hwnd());

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}
