#pragma once

#include "platform/win32/win.h"

#include <commctrl.h>

#include <string_view>
#include <utility>

#include "core/unique_resource.h"
#include "ui/bitmap.h"

namespace corvane::ui {

// Owns an HIMAGELIST. The pictures of a list come from a strip: one picture
// resource of equal cells side by side.
class ImageList {
 public:
  // Cells of cell_w design pixels (as high as the strip), scaled to the DPI.
  static ImageList FromStrip(std::wstring_view jpeg_name, int cell_w, int dpi);
  // The same from a decoded strip; transparent pixels stay transparent.
  static ImageList FromStrip(const Bitmap* strip, int cell_w, int dpi);
  // An empty list for pictures added one by one.
  static ImageList Empty(int cell_w, int cell_h);
  int Add(const Bitmap& picture);

  HIMAGELIST get() const { return list_.get(); }
  int count() const { return list_ ? ImageList_GetImageCount(list_.get()) : 0; }
  int cell_width() const { return cell_w_; }
  int cell_height() const { return cell_h_; }
  // A copy of picture `index` as a bitmap of the cell size (empty if out of range).
  Bitmap Picture(int index) const;

 private:
  struct Traits {
    using Type = HIMAGELIST;
    static Type Invalid() { return nullptr; }
    static void Close(Type list) { ImageList_Destroy(list); }
  };
  core::UniqueResource<Traits> list_;
  int cell_w_ = 0;
  int cell_h_ = 0;
};

// A copy of `picture` resized to w x h.
Bitmap ScaledCopy(const Bitmap& picture, int w, int h);

}  // namespace corvane::ui
