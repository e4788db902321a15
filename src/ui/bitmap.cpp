#include "ui/bitmap.h"

#include "core/unique_resource.h"

#include <objbase.h>
#include <propvarutil.h>
#include <wincodec.h>

#include <algorithm>
#include <cstring>

namespace corvane::ui {
namespace {

template <typename T>
using Com = core::ReleasedPtr<T>;

IWICImagingFactory* Factory() {
  // COM is started by the program; a factory per process is enough.
  static IWICImagingFactory* factory = [] {
    IWICImagingFactory* f = nullptr;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&f));
    return f;
  }();
  return factory;
}

bool OpenDecoder(std::span<const uint8_t> data, Com<IWICStream>& stream,
                 Com<IWICBitmapDecoder>& decoder) {
  IWICImagingFactory* f = Factory();
  if (!f || data.empty()) return false;
  if (FAILED(f->CreateStream(stream.put()))) return false;
  if (FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(data.data()),
                                          static_cast<DWORD>(data.size())))) {
    return false;
  }
  return SUCCEEDED(f->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnLoad,
                                              decoder.put()));
}

Bitmap FrameToBitmap(IWICBitmapSource* source) {
  Com<IWICFormatConverter> converter;
  if (FAILED(Factory()->CreateFormatConverter(converter.put()))) return {};
  if (FAILED(converter->Initialize(source, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone,
                                   nullptr, 0, WICBitmapPaletteTypeCustom))) {
    return {};
  }
  UINT w = 0, h = 0;
  converter->GetSize(&w, &h);
  Bitmap bmp = Bitmap::Create(static_cast<int>(w), static_cast<int>(h));
  if (!bmp) return {};
  if (FAILED(converter->CopyPixels(nullptr, w * 4, w * h * 4,
                                   reinterpret_cast<BYTE*>(bmp.pixels())))) {
    return {};
  }
  return bmp;
}

int MetadataInt(IWICMetadataQueryReader* reader, const wchar_t* name, int def) {
  PROPVARIANT v;
  PropVariantInit(&v);
  int result = def;
  if (SUCCEEDED(reader->GetMetadataByName(name, &v))) {
    if (v.vt == VT_UI2) result = v.uiVal;
    if (v.vt == VT_UI1) result = v.bVal;
    if (v.vt == VT_UI4) result = static_cast<int>(v.ulVal);
  }
  PropVariantClear(&v);
  return result;
}

// Premultiplied "over" of part onto canvas at (left, top).
void LayOver(Bitmap& canvas, const Bitmap& part, int left, int top) {
  for (int y = 0; y < part.height(); ++y) {
    int cy = top + y;
    if (cy < 0 || cy >= canvas.height()) continue;
    for (int x = 0; x < part.width(); ++x) {
      int cx = left + x;
      if (cx < 0 || cx >= canvas.width()) continue;
      uint32_t src = part.pixels()[static_cast<size_t>(y) * part.width() + x];
      uint32_t a = src >> 24;
      if (a == 0) continue;
      uint32_t& dst = canvas.pixels()[static_cast<size_t>(cy) * canvas.width() + cx];
      if (a == 255) {
        dst = src;
        continue;
      }
      uint32_t out = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        uint32_t s = (src >> shift) & 0xff, d = (dst >> shift) & 0xff;
        out |= ((s + d * (255 - a) / 255) & 0xff) << shift;
      }
      dst = out;
    }
  }
}

void ClearRect(Bitmap& canvas, int left, int top, int w, int h) {
  for (int y = std::max(0, top); y < std::min(canvas.height(), top + h); ++y) {
    for (int x = std::max(0, left); x < std::min(canvas.width(), left + w); ++x) {
      canvas.pixels()[static_cast<size_t>(y) * canvas.width() + x] = 0;
    }
  }
}

int FrameDelayMs(IWICBitmapFrameDecode* frame) {
  Com<IWICMetadataQueryReader> reader;
  if (FAILED(frame->GetMetadataQueryReader(reader.put()))) return 100;
  PROPVARIANT v;
  PropVariantInit(&v);
  int delay = 100;
  if (SUCCEEDED(reader->GetMetadataByName(L"/grctlext/Delay", &v)) && v.vt == VT_UI2) {
    delay = v.uiVal * 10;
  }
  PropVariantClear(&v);
  return delay >= 20 ? delay : 100;  // browsers treat tiny delays the same way
}

}  // namespace

Bitmap Bitmap::Create(int width, int height) {
  Bitmap b;
  if (width <= 0 || height <= 0) return b;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;  // top-down
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP h = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!h) return b;
  b.bitmap_.reset(h);
  b.bits_ = static_cast<uint32_t*>(bits);
  b.width_ = width;
  b.height_ = height;
  std::memset(bits, 0, static_cast<size_t>(width) * height * 4);
  return b;
}

void Bitmap::Draw(HDC dc, int x, int y, int w, int h, uint8_t opacity) const {
  if (!bitmap_) return;
  MemoryDc mem(dc);
  Selected sel(mem.get(), bitmap_.get());
  SetStretchBltMode(dc, HALFTONE);
  BLENDFUNCTION blend{AC_SRC_OVER, 0, opacity, AC_SRC_ALPHA};
  AlphaBlend(dc, x, y, w, h, mem.get(), 0, 0, width_, height_, blend);
}

Bitmap Bitmap::Cell(int index, int cell_width) const {
  if (!bitmap_ || cell_width <= 0 || (index + 1) * cell_width > width_) return {};
  Bitmap cell = Create(cell_width, height_);
  if (!cell) return cell;
  for (int row = 0; row < height_; ++row) {
    std::memcpy(cell.bits_ + static_cast<size_t>(row) * cell_width,
                bits_ + static_cast<size_t>(row) * width_ + index * cell_width,
                static_cast<size_t>(cell_width) * 4);
  }
  return cell;
}

Bitmap DecodePicture(std::span<const uint8_t> data) {
  Com<IWICStream> stream;
  Com<IWICBitmapDecoder> decoder;
  if (!OpenDecoder(data, stream, decoder)) return {};
  Com<IWICBitmapFrameDecode> frame;
  if (FAILED(decoder->GetFrame(0, frame.put()))) return {};
  return FrameToBitmap(frame.get());
}

Animation DecodeAnimation(std::span<const uint8_t> data) {
  Animation anim;
  Com<IWICStream> stream;
  Com<IWICBitmapDecoder> decoder;
  if (!OpenDecoder(data, stream, decoder)) return anim;
  UINT count = 0;
  decoder->GetFrameCount(&count);
  // GIF frames may cover only the part that changed: they are laid over the
  // picture so far at their offset, as the format's "keep" disposal means.
  int screen_w = 0, screen_h = 0;
  {
    Com<IWICMetadataQueryReader> reader;
    if (SUCCEEDED(decoder->GetMetadataQueryReader(reader.put()))) {
      screen_w = MetadataInt(reader.get(), L"/logscrdesc/Width", 0);
      screen_h = MetadataInt(reader.get(), L"/logscrdesc/Height", 0);
    }
  }
  Bitmap canvas;
  for (UINT i = 0; i < count; ++i) {
    Com<IWICBitmapFrameDecode> frame;
    if (FAILED(decoder->GetFrame(i, frame.put()))) break;
    Bitmap part = FrameToBitmap(frame.get());
    if (!part) break;
    int left = 0, top = 0, disposal = 0;
    Com<IWICMetadataQueryReader> reader;
    if (SUCCEEDED(frame->GetMetadataQueryReader(reader.put()))) {
      left = MetadataInt(reader.get(), L"/imgdesc/Left", 0);
      top = MetadataInt(reader.get(), L"/imgdesc/Top", 0);
      disposal = MetadataInt(reader.get(), L"/grctlext/Disposal", 0);
    }
    if (!canvas) {
      canvas = Bitmap::Create(screen_w > 0 ? screen_w : part.width(),
                              screen_h > 0 ? screen_h : part.height());
      if (!canvas) break;
    }
    Bitmap shown = Bitmap::Create(canvas.width(), canvas.height());
    if (!shown) break;
    LayOver(canvas, part, left, top);
    std::memcpy(shown.pixels(), canvas.pixels(),
                static_cast<size_t>(canvas.width()) * canvas.height() * 4);
    if (disposal == 2) ClearRect(canvas, left, top, part.width(), part.height());
    anim.delays_ms.push_back(FrameDelayMs(frame.get()));
    anim.frames.push_back(std::move(shown));
  }
  return anim;
}

}  // namespace corvane::ui
