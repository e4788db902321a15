#include "app/gui/app_resources.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "app/gui/tool_table.h"
#include "ui/caption_fit.h"
#include "ui/dpi.h"
#include "ui/fonts.h"
#include "ui/gdi.h"
#include "ui/paint.h"
#include "ui/picture_resource.h"

namespace corvane::app {
namespace {

constexpr int kTabWidth = 80;
constexpr int kToolButtonWidth = 117;
// Tool-button captions: white bold, raised 4 pixels above the centre, kept
// clear of the button's rounded ends.
const ui::FontSpec kToolCaptionFont{L"MS Sans Serif", 9, true};
constexpr int kToolCaptionRaise = 4;
constexpr int kToolCaptionMargin = 2;

SIZE PictureSize(const ui::ImageList& list, int index, const ui::ImageView& image) {
  RECT rc{};
  GetClientRect(image.hwnd(), &rc);
  ui::Bitmap cell = list.Picture(index);
  return SIZE{rc.right > 0 ? rc.right : cell.width(), rc.bottom > 0 ? rc.bottom : cell.height()};
}

// The caption's area on a tool button of `button` pixels.
RECT CaptionRect(SIZE button, int dpi) {
  int margin = ui::Scale(kToolCaptionMargin, dpi);
  return RECT{margin, 0, button.cx - margin, button.cy - 2 * ui::Scale(kToolCaptionRaise, dpi)};
}

// A picture of `size`: the list cell scaled, the caption on top in `area`.
ui::Bitmap Compose(const ui::ImageList& list, int index, SIZE size, int dpi,
                   const ui::FittedCaption& caption, const RECT& area, COLORREF color) {
  ui::Bitmap out = ui::ScaledCopy(list.Picture(index), size.cx, size.cy);
  if (!out) return out;
  ui::MemoryDc dc;
  ui::Selected sel(dc.get(), out.handle());
  ui::DrawCaption(dc.get(), caption, area, dpi, color);
  // GDI text leaves alpha at 0; the cells are opaque pictures.
  GdiFlush();
  for (int i = 0; i < out.width() * out.height(); ++i) out.pixels()[i] |= 0xff000000u;
  return out;
}

}  // namespace

AppResources::AppResources()
    : tab_images_(ui::ImageList::FromStrip(L"TabImages", kTabWidth, ui::kDesignDpi)),
      active_buttons_(
          ui::ImageList::FromStrip(L"ToolButtonsActive", kToolButtonWidth, ui::kDesignDpi)),
      inactive_buttons_(
          ui::ImageList::FromStrip(L"ToolButtonsInactive", kToolButtonWidth, ui::kDesignDpi)) {}

void AppResources::TabPicture(int index, std::wstring_view caption, ui::ImageView& image) {
  ui::FittedCaption one_line;
  one_line.font = ui::FontSpec{L"Times New Roman", 9, index == 0};
  one_line.lines.emplace_back(caption);
  const SIZE size = PictureSize(tab_images_, index, image);
  auto pic = Compose(tab_images_, index, size, image.dpi(), one_line, RECT{0, 0, size.cx, size.cy},
                     RGB(0, 0, 0));
  image.SetPicture(std::make_shared<const ui::Bitmap>(std::move(pic)));
  image.set_picture_name(L"");
}

void AppResources::ToolButtonPicture(bool active, int index, ui::ImageView& image,
                                     std::wstring_view caption) {
  const ui::ImageList& list = active ? active_buttons_ : inactive_buttons_;
  const SIZE size = PictureSize(list, index, image);
  const int dpi = image.dpi();
  auto pic = Compose(list, index, size, dpi, ToolCaptionLayout(caption, size, dpi),
                     CaptionRect(size, dpi), RGB(255, 255, 255));
  image.SetPicture(std::make_shared<const ui::Bitmap>(std::move(pic)));
  image.set_picture_name(L"");
  image.Show(true);
}

int AppResources::ToolCaptionPoints(SIZE button, int dpi) {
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

ui::FittedCaption AppResources::ToolCaptionLayout(std::wstring_view caption, SIZE button, int dpi) {
  const RECT area = CaptionRect(button, dpi);
  ui::FontSpec font = kToolCaptionFont;
  font.points = ToolCaptionPoints(button, dpi);
  return ui::FitCaption(caption, font, dpi, SIZE{area.right - area.left, area.bottom - area.top},
                        font.points);
}

SIZE AppResources::ToolCaptionArea(SIZE button, int dpi) {
  const RECT area = CaptionRect(button, dpi);
  return SIZE{area.right - area.left, area.bottom - area.top};
}

std::shared_ptr<const ui::Bitmap> AppResources::StatPicture(int index) const {
  return ui::JpegPicture(index == 11 ? L"Stat11" : L"Stat12");
}

}  // namespace corvane::app
