#pragma once

#include "platform/win32/win.h"

#include <cstdint>
#include <span>
#include <vector>

#include "ui/gdi.h"

namespace corvane::ui {

// A 32-bit premultiplied-alpha picture in a DIB section, drawable with AlphaBlend.
class Bitmap {
 public:
  Bitmap() = default;
  static Bitmap Create(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  HBITMAP handle() const { return bitmap_.get(); }
  uint32_t* pixels() const { return bits_; }
  explicit operator bool() const { return static_cast<bool>(bitmap_); }

  // Draws the picture (scaled to w x h) at x, y; opacity 0-255.
  void Draw(HDC dc, int x, int y, int w, int h, uint8_t opacity = 255) const;
  // A copy of the cell at column `index` of a strip of equal cells.
  Bitmap Cell(int index, int cell_width) const;

 private:
  BitmapHandle bitmap_;
  uint32_t* bits_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

// The frames of an animated picture with their display times.
struct Animation {
  std::vector<Bitmap> frames;
  std::vector<int> delays_ms;
};

// Decoders for JPEG, GIF and PNG data (Windows Imaging Component). An empty
// result means the data could not be decoded.
Bitmap DecodePicture(std::span<const uint8_t> data);
Animation DecodeAnimation(std::span<const uint8_t> data);

}  // namespace corvane::ui
