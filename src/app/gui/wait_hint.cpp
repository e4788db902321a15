#include "app/gui/wait_hint.h"

namespace corvane::app {

bool TExHintForm::Create(HWND main_window, std::wstring_view text) {
  if (!CreateForm(main_window, 409, 48, L"Corvane", 5, 0, RGB(255, 255, 255))) return false;
  SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return label_.Create(hwnd(), RECT{8, 4, 401, 44}, text, ui::UiFont(9, true), RGB(0, 0, 0),
                       DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

std::unique_ptr<TExHintForm> ShowWaitHint(HWND main_window, std::wstring_view text) {
  auto hint = std::make_unique<TExHintForm>();
  if (!hint->Create(main_window, text)) return nullptr;
  ShowWindow(hint->hwnd(), SW_SHOWNOACTIVATE);
  UpdateWindow(hint->hwnd());
  RedrawWindow(hint->hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  return hint;
}

}  // namespace corvane::app
