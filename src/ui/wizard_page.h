#pragma once

#include "platform/win32/win.h"

#include <array>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "ui/image_view.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "ui/picture_button.h"

namespace corvane::ui {

// One button of a wizard page's row, right-aligned in table order.
struct WizardButton {
  PictureButton& button;
  const wchar_t* name;     // control name
  const wchar_t* picture;  // resource name (its hover twin adds "1")
  std::function<void()> on_click;
};

// A step of a tool's wizard: the header (step picture, title, text and
// "Step n of m"), the body the owner fills, and a row of picture buttons at
// the bottom right. Sizes are design pixels, scaled as the kit does.
class WizardPage {
 public:
  static constexpr int kHeaderHeight = 78;
  static constexpr int kButtonRowHeight = 44;

  // Creates the page filling `design` in parent, with its buttons.
  bool Create(HWND parent, const RECT& design, COLORREF background,
              std::span<const WizardButton> buttons);

  // Shows one step: its picture resource, title and text, and its number.
  void ShowStep(std::wstring_view picture, std::wstring_view title, std::wstring_view text,
                int step, int steps);

  Panel& page() { return page_; }
  Panel& body() { return body_; }
  const Label& title() const { return title_; }
  const Label& text() const { return text_; }
  const Label& step_text() const { return step_; }

 private:
  Panel page_, body_;
  ImageView picture_;
  Label title_, text_, step_;
};

}  // namespace corvane::ui
