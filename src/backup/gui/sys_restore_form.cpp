#include "backup/gui/sys_restore_form.h"

#include "app/gui/palette.h"
#include "core/wide.h"
#include "ui/input_box.h"
#include "ui/layout.h"
#include "ui/message_box.h"
#include "ui/paint.h"

namespace corvane::backup {
namespace {

using ui::R;

constexpr int kWidth = 630, kHeight = 426;
constexpr int kDateColumn = 180;

std::wstring W(std::string_view text) {
  return core::ToWide(text);
}

// The user's own short date and time form.
std::string LocaleDateTimeText(const core::DateTime& t) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(t.year);
  st.wMonth = static_cast<WORD>(t.month);
  st.wDay = static_cast<WORD>(t.day);
  st.wHour = static_cast<WORD>(t.hour);
  st.wMinute = static_cast<WORD>(t.minute);
  st.wSecond = static_cast<WORD>(t.second);
  wchar_t date[80] = L"", time[80] = L"";
  GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, date, 80, nullptr);
  GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &st, nullptr, time, 80);
  return core::FromWide(std::wstring(date) + L" " + time);
}

}  // namespace

bool TSysRestoreForm::Memo::Create(HWND parent, const RECT& design, std::wstring_view text) {
  return CreateControl(parent, design, L"EDIT",
                       WS_VISIBLE | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 0,
                       std::wstring(text).c_str());
}

TSysRestoreForm::TSysRestoreForm(app::AppContext& ctx) : ctx_(ctx), points_(ctx.restore_points) {}

TSysRestoreForm::~TSysRestoreForm() {
  Destroy();
}

std::unique_ptr<app::ToolWindow> MakeSysRestoreForm(app::AppContext& ctx) {
  return std::make_unique<TSysRestoreForm>(ctx);
}

bool TSysRestoreForm::CreateIn(HWND host) {
  if (!CreatePage(host, kWidth, kHeight, L"TSysRestoreForm")) return false;
  HWND h = hwnd();
  Memo1.Create(h, R(8, 6, kWidth - 16, 66), W(kRestorePointIntro));
  Memo1.set_name(L"Memo1");
  abNotAvailable.Create(h, R(8, 74, kWidth - 16, 20), W(kNotAvailableText), ui::UiFont(9, true),
                        app::kFaultRed, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  abNotAvailable.set_name(L"abNotAvailable");
  abNotAvailable.Show(false);
  RestoreListView.Create(h, R(8, 96, kWidth - 16, 282));
  RestoreListView.set_name(L"RestoreListView");
  // "Description" takes the width the date column leaves.
  RestoreListView.AddColumn(L"Description", kWidth - 16 - kDateColumn - 19);
  RestoreListView.AddColumn(L"Backup Date", kDateColumn);
  RestoreListView.text_of = [this](int row, int column) -> std::wstring {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return {};
    return column == 0 ? W(rows_[row].description) : W(RowDateText(rows_[row], LocaleDateTimeText));
  };

  struct Button {
    ui::PictureButton& button;
    const wchar_t* name;
    const wchar_t* picture;
    int x, width;
    void (TSysRestoreForm::*click)();
  };
  const Button buttons[] = {
      {RefreshButton, L"RefreshButton", L"Refresh", 8, 100, &TSysRestoreForm::RefreshButtonClick},
      {BackupButton, L"BackupButton", L"CreateRestorePoint", 116, 120,
       &TSysRestoreForm::BackupButtonClick},
      {RestoreButton, L"RestoreButton", L"Restore", 244, 100, &TSysRestoreForm::RestoreButtonClick},
      {DeleteButton, L"DeleteButton", L"Remove", 352, 100, &TSysRestoreForm::DeleteButtonClick},
  };
  for (const Button& b : buttons) {
    auto click = b.click;
    b.button.Create(h, R(b.x, 386, b.width, 30), b.picture, [this, click] { (this->*click)(); });
    b.button.set_name(b.name);
  }
  FormShow();
  return true;
}

void TSysRestoreForm::Paint(HDC dc, const RECT& client) {
  ui::FillSolid(dc, client, app::kPage);
}

void TSysRestoreForm::FormShow() {
  if (RestoreServiceNeedsEnabling(ctx_.machine.system.Version(), ctx_.machine.services) &&
      ui::ShowMessage(MainWindow(), W(kServiceQuestion), MB_YESNO | MB_ICONWARNING) == IDYES) {
    const EnableRestoreOutcome enabled = EnableSystemRestoreService(ctx_.machine);
    if (!enabled.ok())
      ui::ShowMessage(MainWindow(),
                      W("The System Restore service could not be started.\r" + enabled.error),
                      MB_OK | MB_ICONWARNING);
  }
  LoadList();
}

void TSysRestoreForm::LoadList() {
  rows_.clear();
  platform::Status status = platform::Status::Error(platform::kErrorNotSupported);
  if (points_) status = LoadRestorePointRows(*points_, ctx_.machine.clock, rows_);
  available_ = status.error != platform::kErrorNotSupported;
  if (!available_)
    abNotAvailable.SetText(W(kNotAvailableText));
  else if (!status.ok())
    abNotAvailable.SetText(L"The System Restore points could not be read.");
  abNotAvailable.Show(!status.ok());
  for (ui::PictureButton* b : {&BackupButton, &RestoreButton, &DeleteButton}) b->Enable(available_);
  RestoreListView.SetRowCount(static_cast<int>(rows_.size()));
  RestoreListView.RedrawRows();
}

void TSysRestoreForm::RefreshButtonClick() {
  LoadList();
}

void TSysRestoreForm::BackupButtonClick() {
  if (!available_ || !points_) return;
  const auto name = ui::InputBox(MainWindow(), W(kNameBoxTitle), W(kNameBoxPrompt));
  if (!name) return;
  const auto outcome = CreateRestorePoint(*points_, core::FromWide(*name));
  ui::ShowMessage(MainWindow(), W(outcome.message),
                  MB_OK | (outcome.ok ? MB_ICONINFORMATION : MB_ICONWARNING));
  if (outcome.ok) LoadList();
}

void TSysRestoreForm::RestoreButtonClick() {
  if (!available_ || !points_) return;
  const int row = RestoreListView.selected();
  if (row < 0 || row >= static_cast<int>(rows_.size())) {
    ui::ShowMessage(MainWindow(), W(kNothingToRestoreText), MB_OK, L"");
    return;
  }
  if (ui::ShowMessage(MainWindow(), W(kRestorePointQuestion),
                      MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  const auto outcome = RestoreToPoint(*points_, rows_[row].sequence_number);
  if (!outcome.ok) {
    ui::ShowMessage(MainWindow(), W(outcome.message), MB_OK | MB_ICONWARNING);
  } else if (ui::ShowMessage(MainWindow(), W(kRebootQuestion),
                             MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, L"") == IDYES) {
    if (!points_->Reboot().ok())
      ui::ShowMessage(MainWindow(), L"Windows could not be restarted; please restart it yourself.",
                      MB_OK | MB_ICONWARNING);
  }
  LoadList();
}

void TSysRestoreForm::DeleteButtonClick() {
  if (!available_ || !points_) return;
  if (ui::ShowMessage(MainWindow(), W(kRemovePointQuestion),
                      MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  const int row = RestoreListView.selected();
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  const auto outcome =
      RemoveRestorePoint(*points_, ctx_.machine.system.Version(), rows_[row].sequence_number);
  ui::ShowMessage(MainWindow(), W(outcome.message),
                  MB_OK | (outcome.ok ? MB_ICONINFORMATION : MB_ICONWARNING));
  if (outcome.ok) LoadList();
}

}  // namespace corvane::backup
