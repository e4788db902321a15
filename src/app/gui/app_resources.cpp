#include "app/gui/app_resources.h"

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

SIZE PictureSize(const ui::ImageList& list, int index, const ui::ImageView& image) {
  RECT rc{};
  GetClientRect(image.hwnd(), &rc);
  ui::Bitmap cell = list.Picture(index);
  return SIZE{rc.right > 0 ? rc.right : cell.width(), rc.bottom > 0 ? rc.bottom : cell.height()};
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
                                     const CaptionLayout& layout) {
  const ui::ImageList& list = active ? active_buttons_ : inactive_buttons_;
  const SIZE size = PictureSize(list, index, image);
  const int dpi = image.dpi();
  RECT area{};
  const ui::FittedCaption caption = layout(size, dpi, area);
  auto pic = Compose(list, index, size, dpi, caption, area, RGB(255, 255, 255));
  image.SetPicture(std::make_shared<const ui::Bitmap>(std::move(pic)));
  image.set_picture_name(L"");
  image.Show(true);
}

std::shared_ptr<const ui::Bitmap> AppResources::StatPicture(int index) const {
  return ui::JpegPicture(index == 11 ? L"Stat11" : L"Stat12");
}

}  // namespace corvane::app
