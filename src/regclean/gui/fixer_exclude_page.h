#pragma once

#include <vector>

#include "app/gui/app_context.h"
#include "regclean/registry_fixer_model.h"
#include "ui/label.h"
#include "ui/list_view.h"
#include "ui/panel.h"
#include "ui/picture_button.h"

namespace corvane::regclean {

// The registry cleaner's Exclude page: the ignore list with Remove and
// Clear All. Its check marks are shown only; Remove takes the selected row.
class FixerExcludePage {
 public:
  FixerExcludePage(app::AppContext& ctx, RegistryFixerModel& model) : ctx_(ctx), model_(model) {}

  // Fills the tab's page panel.
  void Create(ui::Panel& page);
  // The ignore list's rows as the model has them, all unmarked.
  void Show();

  void RemoveSelectBtnClick();
  void IgnoreClearAllBtnClick();

  ui::ListView IgnoreListView;
  ui::PictureButton RemoveSelectBtn, IgnoreClearAllBtn;

 private:
  app::AppContext& ctx_;
  RegistryFixerModel& model_;
  ui::Label intro_;
  std::vector<bool> marks_;
};

}  // namespace corvane::regclean
