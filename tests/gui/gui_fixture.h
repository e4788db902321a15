#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/gui/app_context.h"
#include "app/gui/data_module.h"
#include "app/gui/program_path.h"
#include "platform/win32/live_machine.h"
#include "ui/window.h"

namespace corvane::gui_test {

// The program's shared state on the live (Wine) machine, as main sets it up.
class GuiTest : public testing::Test {
 protected:
  platform::win32::LiveMachine live;
  app::AppConfig config;
  app::TMyRegistryInfo settings = app::LoadSettings(live.registry(), config);
  app::DataModule data = app::CreateDataModule(live.files(), live.system());
  app::TDM dm;
  app::ScanState scan_state;
  app::AppContext ctx{live.machine(),        scan_state, settings, data, dm, config,
                      app::ProgramFilePath()};

  // Handles what is waiting, as the message loop would.
  static void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }

  // A left click in the middle of a control, through its messages.
  static void ClickOn(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    LPARAM at = MAKELPARAM(rc.right / 2, rc.bottom / 2);
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(hwnd, WM_LBUTTONUP, 0, at);
  }

  template <typename T = ui::Window>
  static T* Find(HWND root, const wchar_t* name) {
    return dynamic_cast<T*>(ui::Window::FindByName(root, name));
  }
};

}  // namespace corvane::gui_test
