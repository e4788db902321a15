#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/window.h"

namespace corvane::ui {

// A scrolling history chart: a title, a left axis fixed from 0 to a maximum
// (no automatic scaling), line series of equally spaced points and an
// optional legend of coloured squares. Values beyond the axis are cut at the
// plot's edge rather than drawn over the title.
class LineChart : public Window {
 public:
  bool Create(HWND parent, const RECT& design, std::wstring title);

  // A series drawn in `color`; a non-empty label puts it in the legend.
  int AddSeries(COLORREF color, std::wstring label = L"");
  void SetAxisMax(double max);
  double axis_max() const { return axis_max_; }
  // Every series gets `points` zero values.
  void Reset(size_t points);
  // Drops the series' first value and appends `value`: the history scrolls.
  void Push(int series, double value);
  const std::vector<double>& Values(int series) const { return series_[series].values; }

  // Where the lines are drawn, in client pixels.
  RECT PlotArea() const;
  // The scale: with a formatter, the left axis is labelled at 0, half and
  // the maximum (light lines across the plot mark them).
  void SetAxisText(std::function<std::wstring(double value)> text);
  std::vector<std::wstring> AxisLabels() const;

 protected:
  bool PaintsItself() const override { return true; }
  void Paint(HDC dc, const RECT& client) override;

 private:
  struct Series {
    COLORREF color;
    std::wstring label;
    std::vector<double> values;
  };
  bool HasLegend() const;
  RECT PlotAreaOf(const RECT& client) const;
  void DrawLegend(HDC dc, const RECT& client) const;

  int LabelWidth() const;
  std::wstring title_;
  std::function<std::wstring(double)> axis_text_;
  double axis_max_ = 100;
  std::vector<Series> series_;
};

}  // namespace corvane::ui
