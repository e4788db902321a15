#pragma once

#include "ui/window.h"

namespace corvane::ui {

// A flat progress bar: a filled share of position / maximum, growing to the
// right or, as the memory window's bar gauges, upwards.
class Gauge : public Window {
 public:
  enum class Direction { kRight, kUp };
  bool Create(HWND parent, const RECT& design, COLORREF fill, COLORREF back,
              Direction direction = Direction::kRight);
  void SetMax(int max);
  void SetPosition(int position);
  // Writes the filled share as "42%" across the bar (a progress bar's look).
  void SetShowPercent(bool show);
  // A figure written across the bar in place of the share ("" for none).
  void SetFigure(std::wstring figure);
  const std::wstring& figure() const { return figure_; }
  bool shows_percent() const { return show_percent_; }
  int position() const { return position_; }
  int max() const { return max_; }

 protected:
  bool PaintsItself() const override { return true; }
  void Paint(HDC dc, const RECT& client) override;

 private:
  int max_ = 100;
  int position_ = 0;
  COLORREF fill_ = 0;
  COLORREF back_ = 0;
  Direction direction_ = Direction::kRight;
  bool show_percent_ = false;
  std::wstring figure_;
};

}  // namespace corvane::ui
