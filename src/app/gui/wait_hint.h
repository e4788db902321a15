#pragma once

#include <memory>
#include <string_view>

#include "ui/form.h"
#include "ui/label.h"

namespace corvane::app {

// The small always-on-top note shown during long operations.
class TExHintForm : public ui::Form {
 public:
  bool Create(HWND main_window, std::wstring_view text);
  std::wstring text() const { return label_.text(); }

 protected:
  // The note goes when the operation ends, not at a key.
  void OnEscapeKey() override {}

 private:
  ui::Label label_;
};

// Creates, shows and paints the note at once; the caller drops it when done.
std::unique_ptr<TExHintForm> ShowWaitHint(HWND main_window, std::wstring_view text);

}  // namespace corvane::app
