#pragma once

#include "platform/win32/win.h"

namespace corvane::ui {

// Hands one message of the program's loop on. Keys meant for `main_window`,
// another of the kit's top-level windows (a dialog) or a control inside one
// go through the dialog manager first: Tab and Shift+Tab move the focus
// between its controls, the arrow keys within a group, Enter and Space reach
// the focused picture button or link, Enter confirms and Escape cancels.
void DispatchLoopMessage(HWND main_window, MSG& msg);

// The program's message loop: runs until WM_QUIT and returns its exit code.
int RunMessageLoop(HWND main_window);

}  // namespace corvane::ui
