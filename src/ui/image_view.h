#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ui/bitmap.h"
#include "ui/window.h"

namespace corvane::ui {

// A picture control: a still picture or an animated one, drawn to fill the
// control, with an optional click handler. Disabled, it draws faded.
// `tag` is the picture buttons' selection mark: 1 keeps the current picture.
// A clickable picture is a tab stop: it shows a focus mark while focused and
// Enter or Space clicks it, so picture buttons and tabs work by keyboard.
class ImageView : public Window {
 public:
  bool Create(HWND parent, const RECT& design, bool visible = true);

  void SetPicture(std::shared_ptr<const Bitmap> picture);
  void SetAnimation(std::shared_ptr<const Animation> animation);
  void Clear();
  bool has_picture() const { return picture_ || animation_; }
  // The resource name of what is shown ("" for a composed picture or none).
  const std::wstring& picture_name() const { return picture_name_; }
  void set_picture_name(std::wstring name) { picture_name_ = std::move(name); }

  void SetOnClick(std::function<void()> on_click);
  bool clickable() const { return static_cast<bool>(on_click_); }
  int tag = 0;

 protected:
  bool PaintsItself() const override { return true; }
  void Paint(HDC dc, const RECT& client) override;
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
  void OnClick() override {
    if (on_click_) on_click_();
  }

 private:
  void StopAnimation();
  void UpdateTabStop();

  std::shared_ptr<const Bitmap> picture_;
  std::shared_ptr<const Animation> animation_;
  size_t frame_ = 0;
  std::wstring picture_name_;
  std::function<void()> on_click_;
};

// Loads the "JPG" resource `name` into the image; an image whose tag is 1 is
// left as it is. Returns whether the picture was found.
bool LoadJpegResource(ImageView& image, std::wstring_view name);
// Loads the animated "GIF" resource `name` into the image and starts it.
bool LoadGifResource(std::wstring_view name, ImageView& image);

}  // namespace corvane::ui
