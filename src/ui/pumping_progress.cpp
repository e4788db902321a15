#include "ui/pumping_progress.h"

#include "ui/message_loop.h"

namespace corvane::ui {

void PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    DispatchLoopMessage(nullptr, msg);
  }
}

void PumpingProgress::Due() {
  last_ = GetTickCount();
  if (on_due) on_due();
  PumpMessages();
}

}  // namespace corvane::ui
