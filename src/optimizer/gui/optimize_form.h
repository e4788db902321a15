#pragma once

#include <array>
#include <memory>
#include <vector>

#include "app/gui/app_context.h"
#include "app/gui/tool_window.h"
#include "optimizer/gui/optimizer_controls.h"
#include "optimizer/optimize_backup.h"
#include "optimizer/optimize_wizard.h"
#include "ui/check_box.h"
#include "ui/label.h"
#include "ui/list_view.h"
#include "ui/long_operation.h"
#include "ui/panel.h"
#include "ui/picture_button.h"

namespace corvane::optimizer {

// Optimize System: a wizard of four pages (model, services, tweaks, backup
// list) over the optimizer engine. The wizard's rules live in
// OptimizeWizard; this window draws its state and forwards the clicks.
class TOptimizeForm : public app::ToolWindow {
 public:
  explicit TOptimizeForm(app::AppContext& ctx);
  ~TOptimizeForm() override;

  bool CreateIn(HWND host) override;

  void RGModeClick(int model);
  void NextBtnClick();
  void BackBtnClick();
  void btnDefaultClick();
  void FastOptimizeBtnClick();
  void OptimizeBtnClick();
  void BtnRestoreClick();
  void btndeleteClick();

  const OptimizeWizard& wizard() const { return wizard_; }
  const RunReport& last_report() const { return last_report_; }

  std::array<ui::Panel, 4> Notebook1;  // pages "1" to "4"
  ui::Label abIntro, MemoText, abServices, MemoSer, LabelTitle, MemoReg;
  ui::Panel RGMode;
  ui::Label abRGMode;
  std::array<ui::CheckBox, kModelCount> RGModeItems;  // radio buttons
  ScrollBox ServiceBox, ScrollBoxXP, ScrollBoxVista;
  std::array<ui::CheckBox, kServiceCount> ServiceBoxes;
  std::array<ui::CheckBox, kTweakCount> Ochk;       // by catalog row
  std::array<ui::CheckBox, kTweakCount> CheckBoxV;  // the Vista twins, by row
  ui::ListView ListView1;
  ui::PictureButton FastOptimizeBtn, BackBtn, NextBtn, OptimizeBtn, btnDefault, BtnRestore,
      btndelete;

 protected:
  bool PaintsItself() const override { return true; }
  void Paint(HDC dc, const RECT& client) override;

 private:
  bool BuildPages();
  bool BuildTweakBoxes(ScrollBox& box, bool vista);
  void Sync();
  void ShowTweakHelp(HWND box);
  void BuildBackupList();
  void Run(const OptimizeChoice& choice, bool fast);

  app::AppContext& ctx_;
  OptimizeWizard wizard_;
  std::vector<BackupListRow> backups_;
  RunReport last_report_;
};

std::unique_ptr<app::ToolWindow> MakeOptimizeForm(app::AppContext& ctx);

}  // namespace corvane::optimizer
