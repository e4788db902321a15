#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/gui/main_form.h"
#include "main/live_session.h"
#include "ui/message_loop.h"
#include "ui/pumping_progress.h"
#include "ui/window.h"

namespace corvane::gui_test {

// The program's shared state on the live (Wine) machine, as main sets it up.
class GuiTest : public testing::Test, protected app::LiveSession {
 protected:
  // The test program's own arguments name no scheduled job: left in place,
  // they would turn the main window to a scan on its first activation.
  GuiTest() { data.first_param.clear(); }

  // Handles what is waiting, as the message loop would.
  static void Pump() { ui::PumpMessages(); }

  // A left click in the middle of a control, through its messages.
  static void ClickOn(HWND hwnd) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    LPARAM at = MAKELPARAM(rc.right / 2, rc.bottom / 2);
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(hwnd, WM_LBUTTONUP, 0, at);
  }

  // A key pressed and released on the focused control, handled by the
  // program's message loop for the window `main_window`.
  static void PressKey(HWND main_window, WPARAM key) {
    HWND focus = GetFocus();
    PostMessageW(focus, WM_KEYDOWN, key, 1);
    PostMessageW(focus, WM_KEYUP, key, 0xC0000001);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ui::DispatchLoopMessage(main_window, msg);
  }

  // Creates and shows the main window without activating it; closing it
  // ends nothing.
  [[nodiscard]] static bool OpenMainWindow(app::TCorvaneMainForm& form) {
    form.on_terminate = [] {};
    if (!form.Create()) return false;
    ShowWindow(form.hwnd(), SW_SHOWNOACTIVATE);
    Pump();
    return true;
  }

  template <typename T = ui::Window>
  static T* Find(HWND root, const wchar_t* name) {
    return dynamic_cast<T*>(ui::Window::FindByName(root, name));
  }
};

}  // namespace corvane::gui_test
