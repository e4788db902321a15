#include "main/tool_buttons.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "main/tool_table.h"
#include "ui/dpi.h"
#include "ui/fonts.h"

namespace corvane::app {
namespace {

// Tool-button captions: white bold, raised 4 pixels above the centre, kept
// clear of the button's rounded ends.
const ui::FontSpec kToolCaptionFont{L"MS Sans Serif", 9, true};
constexpr int kToolCaptionRaise = 4;
constexpr int kToolCaptionMargin = 2;

// The caption's area on a tool button of `button` pixels.
RECT CaptionRect(SIZE button, int dpi) {
  int margin = ui::Scale(kToolCaptionMargin, dpi);
  return RECT{margin, 0, button.cx - margin, button.cy - 2 * ui::Scale(kToolCaptionRaise, dpi)};
}

}  // namespace

void ToolButtonPicture(AppResources& resources, bool active, int index, ui::ImageView& image,
                       std::wstring_view caption) {
  resources.ToolButtonPicture(active, index, image, [caption](SIZE size, int dpi, RECT& area) {
    area = CaptionRect(size, dpi);
    return ToolCaptionLayout(caption, size, dpi);
  });
}

int ToolCaptionPoints(SIZE button, int dpi) {
  // Measured once per button size and DPI: the largest size all captions fit.
  static std::map<std::tuple<LONG, LONG, int>, int> known;
  const auto key = std::make_tuple(button.cx, button.cy, dpi);
  if (auto it = known.find(key); it != known.end()) return it->second;
  const RECT area = CaptionRect(button, dpi);
  const SIZE box{area.right - area.left, area.bottom - area.top};
  int points = kToolCaptionFont.points;
  for (const ToolRow& row : Tools())
    points = std::min(points, ui::FitCaption(row.caption, kToolCaptionFont, dpi, box).font.points);
  known[key] = points;
  return points;
}

ui::FittedCaption ToolCaptionLayout(std::wstring_view caption, SIZE button, int dpi) {
  const RECT area = CaptionRect(button, dpi);
  ui::FontSpec font = kToolCaptionFont;
  font.points = ToolCaptionPoints(button, dpi);
  return ui::FitCaption(caption, font, dpi, SIZE{area.right - area.left, area.bottom - area.top},
                        font.points);
}

SIZE ToolCaptionArea(SIZE button, int dpi) {
  const RECT area = CaptionRect(button, dpi);
  return SIZE{area.right - area.left, area.bottom - area.top};
}

}  // namespace corvane::app
