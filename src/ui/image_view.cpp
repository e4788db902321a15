#include "ui/image_view.h"

#include "ui/paint.h"
#include "ui/picture_resource.h"

namespace corvane::ui {
namespace {
constexpr UINT_PTR kAnimationTimer = 1;
constexpr uint8_t kDisabledOpacity = 140;
}  // namespace

bool ImageView::Create(HWND parent, const RECT& design, bool visible) {
  DWORD style = WS_CHILD | (visible ? WS_VISIBLE : 0) | (on_click_ ? WS_TABSTOP : 0);
  return Window::Create(parent, design, style);
}

void ImageView::SetPicture(std::shared_ptr<const Bitmap> picture) {
  StopAnimation();
  picture_ = std::move(picture);
  Invalidate();
}

void ImageView::SetAnimation(std::shared_ptr<const Animation> animation) {
  StopAnimation();
  picture_.reset();
  animation_ = std::move(animation);
  frame_ = 0;
  if (animation_ && animation_->frames.size() > 1 && hwnd()) {
    SetTimer(hwnd(), kAnimationTimer, static_cast<UINT>(animation_->delays_ms[0]), nullptr);
  }
  Invalidate();
}

void ImageView::Clear() {
  StopAnimation();
  picture_.reset();
  picture_name_.clear();
  Invalidate();
}

void ImageView::StopAnimation() {
  if (animation_ && hwnd()) KillTimer(hwnd(), kAnimationTimer);
  animation_.reset();
}

void ImageView::SetOnClick(std::function<void()> on_click) {
  on_click_ = std::move(on_click);
  hand_cursor_ = static_cast<bool>(on_click_);
  UpdateTabStop();
}

void ImageView::UpdateTabStop() {
  SetTabStop(static_cast<bool>(on_click_));
}

LRESULT ImageView::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_TIMER && wp == kAnimationTimer && animation_) {
    frame_ = (frame_ + 1) % animation_->frames.size();
    SetTimer(hwnd(), kAnimationTimer, static_cast<UINT>(animation_->delays_ms[frame_]), nullptr);
    Invalidate();
    return 0;
  }
  if (msg == WM_NCHITTEST && !on_click_ && !drags_window_) return HTTRANSPARENT;
  LRESULT result = 0;
  if (on_click_ && ClickKeyMessage(msg, wp, lp, &result)) return result;
  return DefaultHandling(msg, wp, lp);
}

void ImageView::Paint(HDC dc, const RECT& client) {
  PaintParentBackground(hwnd(), dc);
  const Bitmap* pic = picture_.get();
  if (animation_ && !animation_->frames.empty()) pic = &animation_->frames[frame_];
  if (pic) {
    uint8_t opacity = IsWindowEnabled(hwnd()) ? 255 : kDisabledOpacity;
    pic->Draw(dc, 0, 0, client.right, client.bottom, opacity);
  }
  if (on_click_ && focused()) DrawFocusRing(dc, client);
}

bool LoadJpegResource(ImageView& image, std::wstring_view name) {
  if (image.tag == 1) return true;
  auto pic = JpegPicture(name);
  if (!pic) return false;
  image.SetPicture(std::move(pic));
  image.set_picture_name(std::wstring(name));
  return true;
}

bool LoadGifResource(std::wstring_view name, ImageView& image) {
  auto anim = GifAnimation(name);
  if (!anim) return false;
  image.SetAnimation(std::move(anim));
  image.set_picture_name(std::wstring(name));
  return true;
}

}  // namespace corvane::ui
