// Corvane.exe: loads the settings, sets up the data module and runs the main
// window until it is closed.

#include "platform/win32/win.h"

#include "app/gui/app_context.h"
#include "app/gui/data_module.h"
#include "app/gui/main_form.h"
#include "app/gui/program_path.h"
#include "platform/win32/live_machine.h"
#include "ui/runtime.h"

using namespace corvane;

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
  ui::InitGuiRuntime();
  platform::win32::LiveMachine live;
  app::AppConfig config;
  app::TMyRegistryInfo settings = app::LoadSettings(live.registry(), config);
  app::DataModule data = app::CreateDataModule(live.files(), live.system());
  // The silent update check at start-up belongs here once the update check exists.
  app::TDM dm;
  app::ScanState scan_state;
  app::AppContext ctx{live.machine(),        scan_state, settings, data, dm, config,
                      app::ProgramFilePath()};

  app::TCorvaneMainForm main_form(ctx);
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
