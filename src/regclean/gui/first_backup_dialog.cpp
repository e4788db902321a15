#include "regclean/gui/first_backup_dialog.h"

#include "app/gui/palette.h"
#include "core/wide.h"
#include "ui/layout.h"
#include "ui/picture_resource.h"

namespace corvane::regclean {
namespace {

using ui::R;
}  // namespace

bool TFirstFullBackupDialog::Create(HWND main_window) {
  const std::wstring title = core::ToWide(FirstBackupDialogModel::Title());
  if (!CreateForm(main_window, 460, 236, title, 5, 33, app::kWhite)) return false;
  HWND h = hwnd();
  title_panel_.Create(h, R(0, 0, 460, 33), app::kNavyLight);
  title_panel_.SetPicture(ui::JpegPicture(L"OptionsTitle"));
  title_panel_.set_drags_window(true);
  abTitle.Create(title_panel_.hwnd(), R(34, 0, 420, 31), title, ui::UiFont(10, true), app::kWhite,
                 DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  abTitle.set_name(L"abTitle");
  abText.Create(h, R(20, 46, 420, 72), core::ToWide(FirstBackupDialogModel::Text()), ui::UiFont(9),
                app::kText, DT_LEFT | DT_WORDBREAK);
  abText.set_name(L"abText");
  abMessage.Create(h, R(20, 126, 420, 40), L"", ui::UiFont(9, true), app::kTeal,
                   DT_LEFT | DT_WORDBREAK);
  abMessage.set_name(L"abMessage");
  BackupNowBtn.Create(h, R(165, 186, 130, 32), L"BackupNow", [this] { ButtonClick(); });
  BackupNowBtn.set_name(L"BackupNowBtn");
  OKBtn.Create(
      h, R(180, 187, 100, 30), L"OK", [this] { ButtonClick(); }, false);
  OKBtn.set_name(L"OKBtn");
  return true;
}

void TFirstFullBackupDialog::ButtonClick() {
  if (exporting_) return;
  if (model_.button_picture() == "OK") {
    if (model_.Press(exporter_)) Close(IDOK);
    return;
  }
  exporting_ = true;
  abMessage.SetText(L"Please wait until the backup operation is finished.");
  BackupNowBtn.Enable(false);
  UpdateWindow(hwnd());
  model_.Press(exporter_);
  exporting_ = false;
  if (!hwnd()) return;
  abMessage.SetText(core::ToWide(model_.message()));
  if (!model_.result().ok()) abMessage.SetColor(app::kFaultRed);
  BackupNowBtn.Show(false);
  OKBtn.Show(true);
}

}  // namespace corvane::regclean
