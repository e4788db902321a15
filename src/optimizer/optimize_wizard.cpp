/*
 * Drives the optimizer window's state: Next and Back walk pages 1 to 3, Default switches into and
 * out of the backup-list page 4, and each page change sets which buttons are shown or enabled.
 * Boxes are filled from the selected model only when page 2 or 3 is entered or FastChoice runs, so
 * SelectModel alone leaves earlier box choices untouched.
 */
#include "optimizer/optimize_wizard.h"

namespace corvane::optimizer {

OptimizeWizard::OptimizeWizard(platform::WindowsVersion version)
    : version_(version), captions_(ModelCaptions(version)) {
  // Optimize shows once page 3 is reached; Restore and Remove only once Default opens page 4.
  optimize.visible = false;
  restore.visible = false;
  remove.visible = false;
}

void OptimizeWizard::SelectModel(int model) {
  if (model >= 0 && model < kModelCount) model_ = model;
}

void OptimizeWizard::SetServicesFromModel() {
  services = ServicePreset(version_.major, model_);
}

void OptimizeWizard::SetTweaksFromModel() {
  xp_boxes = TweakPreset(model_, version_.major);
  // The Vista boxes start as a copy of the XP boxes, so both views agree until the next
  // ClickVistaBox.
  vista_boxes = xp_boxes;
}

void OptimizeWizard::Next() {
  if (page_ == 1) {
    page_ = 2;
    default_button.enabled = false;
    SetServicesFromModel();
  } else if (page_ == 2) {
    page_ = 3;
    SetTweaksFromModel();  // entering the tweak page replaces earlier choices
    optimize.visible = true;
    next.visible = false;
    next_in_front = false;
  }
}

void OptimizeWizard::Back() {
  optimize.visible = false;
  next.visible = true;
  next_in_front = true;
  if (page_ == 2) {
    page_ = 1;
    optimize.enabled = fast.enabled = default_button.enabled = true;
  } else if (page_ == 3) {
    page_ = 2;
    fast.enabled = true;
  }
}

bool OptimizeWizard::Default() {
  if (page_ == 4) {
    reset_picture = "Reset";
    fast.visible = back.visible = next.visible = optimize.visible = true;
    next_in_front = true;
    remove.visible = restore.visible = false;
    page_ = 1;
    return false;
  }
  // Next from page 1 disables Reset; only Back to page 1 or Optimized enables it again.
  if (!default_button.enabled) return false;
  reset_picture = "Return";
  fast.visible = back.visible = next.visible = optimize.visible = false;
  remove.visible = restore.visible = true;
  page_ = 4;
  return true;
}

OptimizeChoice OptimizeWizard::FastChoice() {
  SetServicesFromModel();
  SetTweaksFromModel();
  return Choice();
}

OptimizeChoice OptimizeWizard::Choice() const {
  return {services, xp_boxes};
}

void OptimizeWizard::ClickVistaBox(size_t row, bool checked) {
  if (row >= kTweakCount) return;
  vista_boxes[row] = checked;
  xp_boxes[row] = checked;
}

}  // namespace corvane::optimizer
