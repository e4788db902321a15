#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "core/date_time.h"
#include "ui/bitmap.h"
#include "ui/caption_fit.h"
#include "ui/image_list.h"
#include "ui/image_view.h"
#include "ui/timer.h"

namespace corvane::app {

// The data module's window side: the timers, the image lists and the drawing
// services the windows share. Timers start disabled; a window that uses one
// sets its handler and enables it, and clears the handler when it goes.
class AppResources {
 public:
  AppResources();
  AppResources(const AppResources&) = delete;
  AppResources& operator=(const AppResources&) = delete;

  // 40 ms: the registry cleaner's running fault count.
  ui::Timer ScanTimer{40, [this] {
                        if (on_scan_timer) on_scan_timer();
                      }};
  // 1000 ms: the registry cleaner's elapsed scan time.
  ui::Timer ScanTimerEx{1000, [this] {
                          if (on_scan_timer_ex) on_scan_timer_ex();
                        }};
  // 20 ms: steps the picture of the privacy cleaner's node being scanned.
  ui::Timer EvidenceTimer{20, [this] {
                            if (on_evidence_timer) on_evidence_timer();
                          }};
  std::function<void()> on_scan_timer;
  std::function<void()> on_scan_timer_ex;
  std::function<void()> on_evidence_timer;

  // Scan start, kept here for the timers.
  uint64_t scan_start_tick = 0;
  core::DateTime scan_start_time;

  // Tab picture: cell `index` of the tab list (0 active, 1 inactive) with the
  // caption centred in Times New Roman 9, bold when active.
  void TabPicture(int index, std::wstring_view caption, ui::ImageView& image);
  // How a caption sits on a picture of `size` pixels at a DPI: its lines and
  // font, and the area it is drawn in.
  using CaptionLayout = std::function<ui::FittedCaption(SIZE size, int dpi, RECT& area)>;
  // Tool-button picture: cell `index` of the active or inactive list with the
  // caption as `layout` places it, in white; shows it.
  void ToolButtonPicture(bool active, int index, ui::ImageView& image, const CaptionLayout& layout);
  // Pictures 11 (section clean) and 12 (section has faults) of the status list.
  std::shared_ptr<const ui::Bitmap> StatPicture(int index) const;

  const ui::ImageList& TabImageList() const { return tab_images_; }
  const ui::ImageList& active_tool_buttons() const { return active_buttons_; }
  const ui::ImageList& inactive_tool_buttons() const { return inactive_buttons_; }

 private:
  ui::ImageList tab_images_;
  ui::ImageList active_buttons_;
  ui::ImageList inactive_buttons_;
};

}  // namespace corvane::app
