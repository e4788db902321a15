#pragma once

#include <array>
#include <string>

#include "optimizer/optimize_models.h"
#include "optimizer/optimizer_run.h"
#include "platform/system_info.h"

namespace corvane::optimizer {

// What the System Optimizer window shows, without the window: the wizard
// page, which buttons are shown and enabled, the model and every box.
// Pages: 1 model, 2 services, 3 tweaks, 4 backup list.
class OptimizeWizard {
 public:
  struct Button {
    bool visible = true;
    bool enabled = true;
  };

  explicit OptimizeWizard(platform::WindowsVersion version);

  int page() const { return page_; }
  int model() const { return model_; }
  const std::array<std::string, kModelCount>& captions() const { return captions_; }
  std::string description() const { return ModelDescription(model_, version_); }
  // The tweak page shows the XP boxes before Windows Vista, the Vista ones after.
  bool shows_xp_boxes() const { return version_.major < 6; }

  // A click on a model changes its text only, no box.
  void SelectModel(int model);
  void Next();
  void Back();
  // The Reset/Return button; true when the backup list is to be built.
  bool Default();
  // After a custom run.
  void Optimized() { default_button.enabled = true; }
  // Fast Optimize: the boxes from the model, then the choice to run.
  OptimizeChoice FastChoice();
  // The custom run's choice: the boxes as they are.
  OptimizeChoice Choice() const;

  // Boxes. Tweak boxes are held by catalog row (index 0 is row 1); a Vista
  // box copies its state to its XP twin, and every model preset copies the
  // XP boxes to their twins.
  std::array<bool, kServiceCount> services{};
  std::array<bool, kTweakCount> xp_boxes{};
  std::array<bool, kTweakCount> vista_boxes{};
  void ClickVistaBox(size_t row, bool checked);

  Button fast, back, next, optimize, default_button, restore, remove;
  bool next_in_front = true;
  std::string reset_picture = "Reset";

 private:
  void SetServicesFromModel();
  void SetTweaksFromModel();

  platform::WindowsVersion version_;
  std::array<std::string, kModelCount> captions_;
  int page_ = 1;
  int model_ = kInitialModel;
};

}  // namespace corvane::optimizer
