#pragma once

#include "regclean/first_backup.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "ui/picture_button.h"

namespace corvane::regclean {

// Offered before the first repair: a full export of the registry. Its one
// button first makes the backup ("BackupNow"), then closes ("OK").
class TFirstFullBackupDialog : public ui::Form {
 public:
  explicit TFirstFullBackupDialog(FirstBackupDialogModel::Exporter exporter)
      : exporter_(std::move(exporter)) {}
  ~TFirstFullBackupDialog() override { Destroy(); }

  bool Create(HWND main_window);
  // The button: the first press exports, the next one closes.
  void ButtonClick();
  const FirstBackupDialogModel& model() const { return model_; }

  ui::Label abTitle;
  ui::Label abText;
  ui::Label abMessage;
  ui::PictureButton BackupNowBtn;  // the button before the export
  ui::PictureButton OKBtn;         // the same button afterwards

 protected:
  // While the export runs the dialog stays.
  void OnCloseRequest() override {
    if (!exporting_) Close(IDOK);
  }
  // Enter presses the one button: Backup Now, then OK.
  void OnEnterKey() override { ButtonClick(); }

 private:
  FirstBackupDialogModel::Exporter exporter_;
  FirstBackupDialogModel model_;
  bool exporting_ = false;
  ui::Panel title_panel_;
};

}  // namespace corvane::regclean
