#include "ui/image_list.h"

#include <cstring>

#include "ui/dpi.h"
#include "ui/gdi.h"
#include "ui/picture_resource.h"

namespace corvane::ui {

Bitmap ScaledCopy(const Bitmap& picture, int w, int h) {
  Bitmap out = Bitmap::Create(w, h);
  if (!out || !picture) return out;
  if (w == picture.width() && h == picture.height()) {
    std::memcpy(out.pixels(), picture.pixels(), static_cast<size_t>(w) * h * 4);
    return out;
  }
  MemoryDc dc;
  Selected sel(dc.get(), out.handle());
  picture.Draw(dc.get(), 0, 0, w, h);
  return out;
}

ImageList ImageList::Empty(int cell_w, int cell_h) {
  ImageList l;
  l.cell_w_ = cell_w;
  l.cell_h_ = cell_h;
  l.list_.reset(ImageList_Create(cell_w, cell_h, ILC_COLOR32, 4, 4));
  return l;
}

ImageList ImageList::FromStrip(std::wstring_view jpeg_name, int cell_w, int dpi) {
  return FromStrip(JpegPicture(jpeg_name).get(), cell_w, dpi);
}

ImageList ImageList::FromStrip(const Bitmap* strip, int cell_w, int dpi) {
  if (!strip || !*strip || cell_w <= 0) return {};
  int cells = strip->width() / cell_w;
  ImageList l = Empty(Scale(cell_w, dpi), Scale(strip->height(), dpi));
  for (int i = 0; i < cells; ++i) l.Add(strip->Cell(i, cell_w));
  return l;
}

int ImageList::Add(const Bitmap& picture) {
  if (!list_) return -1;
  Bitmap sized = ScaledCopy(picture, cell_w_, cell_h_);
  return ImageList_Add(list_.get(), sized.handle(), nullptr);
}

Bitmap ImageList::Picture(int index) const {
  if (!list_ || index < 0 || index >= count()) return {};
  Bitmap out = Bitmap::Create(cell_w_, cell_h_);
  MemoryDc dc;
  Selected sel(dc.get(), out.handle());
  ImageList_Draw(list_.get(), index, dc.get(), 0, 0, ILD_NORMAL);
  // JPEG cells carry no alpha: the copy is opaque.
  for (int i = 0; i < cell_w_ * cell_h_; ++i) out.pixels()[i] |= 0xff000000u;
  return out;
}

}  // namespace corvane::ui
