#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "ui/bitmap.h"

namespace corvane::ui {

// The bytes of a resource of the program file; empty when it is missing.
std::span<const uint8_t> ResourceBytes(std::wstring_view name, std::wstring_view type);

// Pictures from the resources of type "JPG" and "GIF", decoded once and shared
// (hover pictures are switched often). Null when the resource is missing.
std::shared_ptr<const Bitmap> JpegPicture(std::wstring_view name);
// The first frame of a "GIF" resource: a still picture whose transparent
// colour reads as transparent pixels.
std::shared_ptr<const Bitmap> GifPicture(std::wstring_view name);
std::shared_ptr<const Animation> GifAnimation(std::wstring_view name);

}  // namespace corvane::ui
