#pragma once

#include <array>
#include <functional>

#include "regclean/home_summary.h"
#include "ui/image_view.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "ui/picture_button.h"

namespace corvane::app {

// The Home page: the state of the registry from the last scan.
class THomePage {
 public:
  // Builds the page's controls into `page` (630x426 design pixels).
  bool Create(HWND page, std::function<void()> scan_now);
  void Show(const regclean::HomeFigures& figures);

  ui::PictureButton ScanNowBtn;
  ui::Label LabelLastDays;
  ui::Label LabelLastScanned;
  ui::Label LabelFaults;
  ui::Label abPCHealth;
  ui::ImageView picUnknown;
  std::array<ui::ImageView, 5> Stars;  // Start01..Start05
  std::array<ui::Label, regclean::kHomeSections> abSection;
  std::array<ui::Label, regclean::kHomeSections> abItemCount;

 private:
  ui::Panel status_box_;
  ui::Panel sections_box_;
  ui::Label last_scan_caption_;
  ui::Label faults_caption_;
  ui::Label health_caption_;
  ui::Label sections_caption_;
};

}  // namespace corvane::app
