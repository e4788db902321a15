#include "ui/line_chart.h"

#include <algorithm>
#include <cmath>

#include "core/unique_resource.h"
#include "ui/dpi.h"
#include "ui/gdi.h"
#include "ui/paint.h"

namespace corvane::ui {
namespace {
constexpr COLORREF kBackground = RGB(255, 255, 255);
constexpr COLORREF kAxis = RGB(0, 0, 0);
constexpr int kMargin = 8;
constexpr int kTitleHeight = 18;
constexpr int kLegendHeight = 16;
constexpr int kLegendSquare = 8;
constexpr COLORREF kGrid = RGB(225, 225, 225);

HFONT ChartFont(int dpi) {
  return GetFont(UiFont(8), dpi);
}

}  // namespace

void LineChart::SetAxisText(std::function<std::wstring(double value)> text) {
  axis_text_ = std::move(text);
  Invalidate();
}

std::vector<std::wstring> LineChart::AxisLabels() const {
  if (!axis_text_) return {};
  return {axis_text_(0), axis_text_(axis_max_ / 2), axis_text_(axis_max_)};
}

int LineChart::LabelWidth() const {
  if (!axis_text_ || !hwnd()) return 0;
  WindowDc dc(hwnd());
  Selected font(dc.get(), ChartFont(DpiOf(hwnd())));
  int widest = 0;
  for (const std::wstring& label : AxisLabels()) {
    SIZE size{};
    GetTextExtentPoint32W(dc.get(), label.c_str(), static_cast<int>(label.size()), &size);
    widest = std::max(widest, static_cast<int>(size.cx));
  }
  return widest + Scale(4, DpiOf(hwnd()));
}

bool LineChart::Create(HWND parent, const RECT& design, std::wstring title) {
  title_ = std::move(title);
  return Window::Create(parent, design, WS_CHILD | WS_VISIBLE);
}

int LineChart::AddSeries(COLORREF color, std::wstring label) {
  size_t points = series_.empty() ? 0 : series_.front().values.size();
  series_.push_back(Series{color, std::move(label), std::vector<double>(points, 0.0)});
  Invalidate();
  return static_cast<int>(series_.size()) - 1;
}

void LineChart::SetAxisMax(double max) {
  axis_max_ = max;
  Invalidate();
}

void LineChart::Reset(size_t points) {
  for (Series& s : series_) s.values.assign(points, 0.0);
  Invalidate();
}

void LineChart::Push(int series, double value) {
  std::vector<double>& values = series_[series].values;
  if (values.empty()) return;
  values.erase(values.begin());
  values.push_back(value);
  Invalidate();
}

bool LineChart::HasLegend() const {
  return std::any_of(series_.begin(), series_.end(),
                     [](const Series& s) { return !s.label.empty(); });
}

RECT LineChart::PlotArea() const {
  RECT client{};
  if (hwnd()) GetClientRect(hwnd(), &client);
  return PlotAreaOf(client);
}

RECT LineChart::PlotAreaOf(const RECT& client) const {
  const int dpi = hwnd() ? DpiOf(hwnd()) : 96;
  RECT plot = client;
  plot.left += Scale(kMargin, dpi) + LabelWidth();
  plot.right -= Scale(kMargin, dpi);
  plot.top += Scale(title_.empty() ? kMargin : kTitleHeight, dpi);
  plot.bottom -= Scale(HasLegend() ? kLegendHeight : kMargin, dpi);
  if (plot.right < plot.left) plot.right = plot.left;
  if (plot.bottom < plot.top) plot.bottom = plot.top;
  return plot;
}

void LineChart::DrawLegend(HDC dc, const RECT& client) const {
  const int dpi = DpiOf(hwnd());
  const int square = Scale(kLegendSquare, dpi);
  int x = client.left + Scale(kMargin, dpi);
  const int row_top = client.bottom - Scale(kLegendHeight, dpi);
  const int row_bottom = client.bottom;
  for (const Series& s : series_) {
    if (s.label.empty()) continue;
    const int top = (row_top + row_bottom - square) / 2;
    FillSolid(dc, RECT{x, top, x + square, top + square}, s.color);
    x += square + Scale(4, dpi);
    RECT text{x, row_top, client.right, row_bottom};
    DrawTextW(dc, s.label.c_str(), static_cast<int>(s.label.size()), &text,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    text.top = row_top;
    text.bottom = row_bottom;
    DrawTextW(dc, s.label.c_str(), static_cast<int>(s.label.size()), &text,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    x = text.right + Scale(kMargin, dpi);
  }
}

void LineChart::Paint(HDC dc, const RECT& client) {
  FillSolid(dc, client, kBackground);
  Selected font(dc, ChartFont(DpiOf(hwnd())));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kAxis);
  const RECT plot = PlotAreaOf(client);
  if (axis_text_ && plot.bottom > plot.top) {
    // The scale: 0, half and the maximum beside the axis, a light line across.
    const std::vector<std::wstring> labels = AxisLabels();
    GdiObject<HPEN> grid(CreatePen(PS_SOLID, 1, kGrid));
    Selected with(dc, grid.get());
    for (size_t i = 0; i < labels.size(); ++i) {
      const int y = plot.bottom - 1 - static_cast<int>((plot.bottom - plot.top - 1) * i / 2);
      if (i > 0) {
        MoveToEx(dc, plot.left, y, nullptr);
        LineTo(dc, plot.right, y);
      }
      const int half = Scale(7, DpiOf(hwnd()));
      RECT text{client.left, y - half, plot.left - Scale(3, DpiOf(hwnd())), y + half};
      DrawTextW(dc, labels[i].c_str(), static_cast<int>(labels[i].size()), &text,
                DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    }
  }
  if (!title_.empty()) {
    RECT title{client.left, client.top, client.right, plot.top};
    DrawTextW(dc, title_.c_str(), static_cast<int>(title_.size()), &title,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  if (HasLegend()) DrawLegend(dc, client);

  const int width = plot.right - plot.left;
  const int height = plot.bottom - plot.top;
  if (width > 1 && height > 1 && axis_max_ > 0) {
    const int saved = SaveDC(dc);
    core::ScopeGuard restore([dc, saved] { RestoreDC(dc, saved); });
    IntersectClipRect(dc, plot.left, plot.top, plot.right, plot.bottom);
    for (const Series& s : series_) {
      if (s.values.size() < 2) continue;
      std::vector<POINT> line(s.values.size());
      for (size_t i = 0; i < line.size(); ++i) {
        line[i].x = plot.left + static_cast<LONG>(i * (width - 1) / (line.size() - 1));
        // Far-off values are pulled in just past the edge the clip cuts at.
        const double share = std::clamp(s.values[i] / axis_max_, -1.0, 2.0);
        line[i].y = plot.bottom - 1 - static_cast<LONG>(std::lround(share * (height - 1)));
      }
      GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, s.color));
      Selected with(dc, pen.get());
      Polyline(dc, line.data(), static_cast<int>(line.size()));
    }
  }
  // The axes: left and bottom edges of the plot.
  GdiObject<HPEN> axis(CreatePen(PS_SOLID, 1, kAxis));
  Selected with(dc, axis.get());
  const POINT axes[] = {
      {plot.left - 1, plot.top}, {plot.left - 1, plot.bottom}, {plot.right, plot.bottom}};
  Polyline(dc, axes, 3);
}

}  // namespace corvane::ui
