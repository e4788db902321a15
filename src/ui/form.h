#pragma once

#include <string_view>

#include "ui/window.h"

namespace corvane::ui {

// A borderless top-level window: rounded corners through a window region,
// moved by dragging its title strip, scaled for the DPI of its monitor, shown
// modeless or modal.
class Form : public Window {
 public:
  // Client size in design pixels; centred on the owner (or the screen).
  // corner: rounding in design pixels; drag_height: the title strip's height.
  bool CreateForm(HWND owner, int width, int height, std::wstring_view caption, int corner,
                  int drag_height, COLORREF background);
  // Shows the form modal to its owner until Close; returns the close result.
  int ShowModal();
  void Close(int result = 0);
  bool modal() const { return modal_; }
  COLORREF background() const { return background_; }

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
  bool PaintsItself() const override { return true; }
  void Paint(HDC dc, const RECT& client) override;
  // The close box of the system (Alt+F4) asks here; the default closes.
  virtual void OnCloseRequest() { Close(0); }
  // Enter where the focused control does not take it: a dialog confirms
  // (its OK or default button); the default does nothing.
  virtual void OnEnterKey() {}
  // Escape: a dialog closes as its Cancel or close box would.
  virtual void OnEscapeKey() { OnCloseRequest(); }
  // After every child moved to the new DPI.
  virtual void OnDpiChanged(int /*dpi*/) {}

 private:
  void ApplyRegion();

  HWND owner_ = nullptr;
  int corner_ = 0;
  int drag_height_ = 0;
  COLORREF background_ = 0;
  bool modal_ = false;
  int result_ = 0;
};

// Moves every kit window below root to the DPI.
void ApplyDpiToChildren(HWND root, int dpi);

}  // namespace corvane::ui
