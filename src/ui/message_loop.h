#pragma once

#include "platform/win32/win.h"

namespace corvane::ui {

// Hands one message of the program's loop on. Keys meant for `main_window`
// or a control inside it go through the dialog manager first: Tab and
// Shift+Tab move the focus between its controls, Enter and Space reach the
// focused picture button.
void DispatchLoopMessage(HWND main_window, MSG& msg);

// The program's message loop: runs until WM_QUIT and returns its exit code.
int RunMessageLoop(HWND main_window);

}  // namespace corvane::ui
