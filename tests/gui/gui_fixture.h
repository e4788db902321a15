#pragma once

#include <gtest/gtest.h>

#include <string>

#include "main/live_session.h"
#include "ui/pumping_progress.h"
#include "ui/window.h"

namespace corvane::gui_test {

// The program's shared state on the live (Wine) machine, as main sets it up.
class GuiTest : public testing::Test, protected app::LiveSession {
 protected:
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

  template <typename T = ui::Window>
  static T* Find(HWND root, const wchar_t* name) {
    return dynamic_cast<T*>(ui::Window::FindByName(root, name));
  }
};

}  // namespace corvane::gui_test
