#include "ui/picture_resource.h"

#include "platform/win32/win.h"

#include <map>
#include <string>

namespace corvane::ui {
namespace {

std::wstring Upper(std::wstring_view s) {
  std::wstring u(s);
  CharUpperBuffW(u.data(), static_cast<DWORD>(u.size()));
  return u;
}

std::shared_ptr<const Bitmap> StillPicture(std::wstring_view name, std::wstring_view type) {
  // Resource names are case-insensitive, so is the cache.
  static std::map<std::wstring, std::shared_ptr<const Bitmap>> cache;
  std::wstring key = Upper(type) + L"/" + Upper(name);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  std::shared_ptr<const Bitmap> pic;
  Bitmap bmp = DecodePicture(ResourceBytes(name, type));
  if (bmp) pic = std::make_shared<const Bitmap>(std::move(bmp));
  cache.emplace(key, pic);
  return pic;
}

}  // namespace

std::span<const uint8_t> ResourceBytes(std::wstring_view name, std::wstring_view type) {
  std::wstring n(name), t(type);
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC res = FindResourceW(module, n.c_str(), t.c_str());
  if (!res) return {};
  HGLOBAL loaded = LoadResource(module, res);
  DWORD size = SizeofResource(module, res);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data || size == 0) return {};
  return {static_cast<const uint8_t*>(data), size};
}

std::shared_ptr<const Bitmap> JpegPicture(std::wstring_view name) {
  return StillPicture(name, L"JPG");
}

std::shared_ptr<const Bitmap> GifPicture(std::wstring_view name) {
  return StillPicture(name, L"GIF");
}

std::shared_ptr<const Animation> GifAnimation(std::wstring_view name) {
  static std::map<std::wstring, std::shared_ptr<const Animation>> cache;
  std::wstring key = Upper(name);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  std::shared_ptr<const Animation> anim;
  Animation decoded = DecodeAnimation(ResourceBytes(name, L"GIF"));
  if (!decoded.frames.empty()) anim = std::make_shared<const Animation>(std::move(decoded));
  cache.emplace(key, anim);
  return anim;
}

}  // namespace corvane::ui
