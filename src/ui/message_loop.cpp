#include "ui/message_loop.h"

namespace corvane::ui {

void DispatchLoopMessage(HWND main_window, MSG& msg) {
  if (main_window && IsWindow(main_window) && IsDialogMessageW(main_window, &msg)) return;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

int RunMessageLoop(HWND main_window) {
  MSG msg{};
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchLoopMessage(main_window, msg);
  return static_cast<int>(msg.wParam);
}

}  // namespace corvane::ui
