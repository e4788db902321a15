#include "app/gui/app_resources.h"

#include "ui/dpi.h"
#include "ui/fonts.h"
#include "ui/gdi.h"
#include "ui/paint.h"
#include "ui/picture_resource.h"

namespace corvane::app {
namespace {

constexpr int kTabWidth = 80;
constexpr int kToolButtonWidth = 117;

// A picture of the control's size: the list cell scaled, the caption on top.
ui::Bitmap Compose(const ui::ImageList& list, int index, const ui::ImageView& image,
                   std::wstring_view caption, const ui::FontSpec& font, COLORREF color, int raise) {
  RECT rc{};
  GetClientRect(image.hwnd(), &rc);
  int dpi = image.dpi();
  ui::Bitmap cell = list.Picture(index);
  ui::Bitmap out = ui::ScaledCopy(cell, rc.right > 0 ? rc.right : cell.width(),
                                  rc.bottom > 0 ? rc.bottom : cell.height());
  if (!out) return out;
  ui::MemoryDc dc;
  ui::Selected sel(dc.get(), out.handle());
  RECT text{0, 0, out.width(), out.height() - 2 * ui::Scale(raise, dpi)};
  ui::DrawTextIn(dc.get(), caption, text, font, dpi, color, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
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
  ui::FontSpec font{L"Times New Roman", 9, index == 0};
  auto pic = Compose(tab_images_, index, image, caption, font, RGB(0, 0, 0), 0);
  image.SetPicture(std::make_shared<const ui::Bitmap>(std::move(pic)));
  image.set_picture_name(L"");
}

void AppResources::ToolButtonPicture(bool active, int index, ui::ImageView& image,
                                     std::wstring_view caption) {
  ui::FontSpec font{L"MS Sans Serif", 9, true};
  const ui::ImageList& list = active ? active_buttons_ : inactive_buttons_;
  auto pic = Compose(list, index, image, caption, font, RGB(255, 255, 255), 4);
  image.SetPicture(std::make_shared<const ui::Bitmap>(std::move(pic)));
  image.set_picture_name(L"");
  image.Show(true);
}

std::shared_ptr<const ui::Bitmap> AppResources::StatPicture(int index) const {
  return ui::JpegPicture(index == 11 ? L"Stat11" : L"Stat12");
}

}  // namespace corvane::app
