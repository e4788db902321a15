#include "ui/message_loop.h"

#include "ui/window.h"

namespace corvane::ui {

void DispatchLoopMessage(HWND main_window, MSG& msg) {
  // The top-level window the message is for: the main window, or another of
  // the kit's windows (a dialog, the progress window of a repair), so Tab,
  // the arrow keys, Enter and Escape work in each of them.
  HWND dialog = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  if (dialog && dialog != main_window && !Window::FromHandle(dialog)) dialog = nullptr;
  if (dialog && IsWindow(dialog) && IsDialogMessageW(dialog, &msg)) return;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

int RunMessageLoop(HWND main_window) {
  MSG msg{};
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchLoopMessage(main_window, msg);
  return static_cast<int>(msg.wParam);
}

}  // namespace corvane::ui
