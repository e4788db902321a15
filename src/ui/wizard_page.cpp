#include "ui/wizard_page.h"

#include <string>

#include "ui/layout.h"

namespace corvane::ui {

bool WizardPage::Create(HWND parent, const RECT& design, COLORREF background,
                        std::span<const WizardButton> buttons) {
  const int width = design.right - design.left;
  const int height = design.bottom - design.top;
  if (!page_.Create(parent, design, background)) return false;
  HWND page = page_.hwnd();
  constexpr COLORREF kTitle = RGB(30, 40, 48), kText = RGB(70, 80, 88), kStep = RGB(0, 140, 140);
  if (!picture_.Create(page, R(12, 8, 64, 64)) ||
      !title_.Create(page, R(88, 10, width - 100, 24), L"", UiFont(12, true), kTitle,
                     DT_LEFT | DT_SINGLELINE) ||
      !text_.Create(page, R(88, 34, width - 100, 20), L"", UiFont(9), kText,
                    DT_LEFT | DT_SINGLELINE) ||
      !step_.Create(page, R(88, 54, width - 100, 20), L"", UiFont(9, true), kStep,
                    DT_LEFT | DT_SINGLELINE)) {
    return false;
  }
  if (!body_.Create(page, R(0, kHeaderHeight, width, height - kHeaderHeight - kButtonRowHeight),
                    background)) {
    return false;
  }
  // Right-aligned: the last button of the table sits at the right edge.
  constexpr int kButtonWidth = 98, kButtonHeight = 30, kGap = 10;
  int x = width - 12 - static_cast<int>(buttons.size()) * (kButtonWidth + kGap) + kGap;
  const int y = height - kButtonRowHeight + (kButtonRowHeight - kButtonHeight) / 2;
  for (const WizardButton& b : buttons) {
    if (!b.button.Create(page, R(x, y, kButtonWidth, kButtonHeight), b.picture, b.on_click))
      return false;
    b.button.set_name(b.name);
    x += kButtonWidth + kGap;
  }
  return true;
}

void WizardPage::ShowStep(std::wstring_view picture, std::wstring_view title,
                          std::wstring_view text, int step, int steps) {
  LoadJpegResource(picture_, picture);
  title_.SetText(title);
  text_.SetText(text);
  step_.SetText(L"Step " + std::to_wstring(step) + L" of " + std::to_wstring(steps));
}

}  // namespace corvane::ui
