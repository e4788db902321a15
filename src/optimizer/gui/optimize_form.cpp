/*
 * Builds and drives the four-page Optimize System window over OptimizeWizard. CreateIn makes the
 * page panels and their controls through BuildPages and BuildTweakBoxes, then the bottom buttons,
 * and then calls Sync, which pushes the wizard's whole state into the controls. Button clicks
 * change the wizard and call Sync again. Check boxes write straight into the wizard without a
 * Sync. Optimize and restore run through operation_ with the main window disabled, and delete runs
 * directly. Each reports through a message box. backups_ holds the rows the fourth page lists, and
 * BuildBackupList refreshes it.
 */
#include "optimizer/gui/optimize_form.h"

#include "app/gui/palette.h"
#include "core/wide.h"
#include "optimizer/service_tweaks.h"
#include "optimizer/tweak_catalog.h"
#include "ui/layout.h"
#include "ui/layout_table.h"
#include "ui/message_box.h"
#include "ui/paint.h"

namespace corvane::optimizer {
namespace {

using ui::R;
using Kind = ui::ControlKind;

// Design pixels. The pages stop at kPageHeight, which leaves the strip at y 388 for the buttons.
constexpr int kWidth = 630, kHeight = 426;
constexpr int kPageHeight = 380;
constexpr wchar_t kTitle[] = L"Optimizer";
constexpr wchar_t kIntro[] =
    L"The System Optimizer utility will automatically optimize all the categories below in their "
    L"optimal speed with standard optimization options. Click on Fast Optimize button, this "
    L"utility will automatically optimize your system with the preset settings of the "
    L"optimization model that you can choose below, or you can customize the settings by "
    L"clicking on Next button.";
constexpr wchar_t kChooseFirst[] = L"You have to choose options from the list at first";
constexpr int kTweakRowHeight = 24;
// Each service box is 30 high, so a caption that wraps to two lines still fits.
constexpr int kServiceRowHeight = 32;

std::wstring W(std::string_view text) {
  return core::ToWide(text);
}

// Copies one button's visibility and enabled state from the wizard.
void Apply(ui::Window& button, const OptimizeWizard::Button& state) {
  button.Show(state.visible);
  button.Enable(state.enabled);
}

}  // namespace

// The wizard is given the system version at construction.
TOptimizeForm::TOptimizeForm(app::AppContext& ctx)
    : ctx_(ctx), wizard_(ctx.machine.system.Version()) {}

TOptimizeForm::~TOptimizeForm() {
  Destroy();
}

std::unique_ptr<app::ToolWindow> MakeOptimizeForm(app::AppContext& ctx) {
  return std::make_unique<TOptimizeForm>(ctx);
}

void TOptimizeForm::Paint(HDC dc, const RECT& client) {
  ui::FillSolid(dc, client, app::kPage);
}

bool TOptimizeForm::CreateIn(HWND host) {
  if (!CreatePage(host, kWidth, kHeight, L"TOptimizeForm")) return false;
  SetText(L"Optimize System ");
  // The pages are built first, so the buttons that follow are created over them.
  if (!BuildPages()) return false;

  // NextBtn, OptimizeBtn and btndelete share the same place at x 410, and so do BackBtn and
  // BtnRestore nearly. Which one is seen is left to Sync, from the wizard's button states.
  const ui::ControlRow buttons[] = {
      {.control = FastOptimizeBtn,
       .name = L"FastOptimizeBtn",
       .kind = Kind::kPictureButton,
       .rect = R(10, 388, 120, 30),
       .content = L"FastOptimize",
       .on_click = [this] { FastOptimizeBtnClick(); }},
      {.control = BackBtn,
       .name = L"BackBtn",
       .kind = Kind::kPictureButton,
       .rect = R(300, 388, 100, 30),
       .content = L"Back",
       .on_click = [this] { BackBtnClick(); }},
      {.control = OptimizeBtn,
       .name = L"OptimizeBtn",
       .kind = Kind::kPictureButton,
       .rect = R(410, 388, 100, 30),
       .content = L"bOptimize",
       .on_click = [this] { OptimizeBtnClick(); }},
      {.control = NextBtn,
       .name = L"NextBtn",
       .kind = Kind::kPictureButton,
       .rect = R(410, 388, 100, 30),
       .content = L"Next",
       .on_click = [this] { NextBtnClick(); }},
      {.control = btnDefault,
       .name = L"btnDefault",
       .kind = Kind::kPictureButton,
       .rect = R(520, 388, 100, 30),
       .content = L"Reset",
       .on_click = [this] { btnDefaultClick(); }},
      {.control = BtnRestore,
       .name = L"BtnRestore",
       .kind = Kind::kPictureButton,
       .rect = R(280, 388, 120, 30),
       .content = L"RestoreItem",
       .on_click = [this] { BtnRestoreClick(); }},
      {.control = btndelete,
       .name = L"btndelete",
       .kind = Kind::kPictureButton,
       .rect = R(410, 388, 100, 30),
       .content = L"Delete",
       .on_click = [this] { btndeleteClick(); }},
  };
  if (!ui::BuildControls(hwnd(), buttons)) return false;
  // Sync needs every control to exist, so it comes last.
  Sync();
  return true;
}

bool TOptimizeForm::BuildPages() {
  const COLORREF back = app::kPage, text = app::kText;
  // All four pages share one rectangle. Only the first is visible when created, and they are named
  // Page1 to Page4.
  for (size_t i = 0; i < Notebook1.size(); ++i) {
    if (!Notebook1[i].Create(hwnd(), R(0, 0, kWidth, kPageHeight), back, i == 0)) return false;
    Notebook1[i].set_name(L"Page" + std::to_wstring(i + 1));
  }
  const HWND page1 = Notebook1[0].hwnd(), page2 = Notebook1[1].hwnd(), page3 = Notebook1[2].hwnd();
  const auto plain = ui::UiFont(9), bold = ui::UiFont(9, true);
  const ui::ControlRow rows[] = {
      {abIntro, L"abIntro", Kind::kLabel, R(10, 8, 610, 66), kIntro, plain, text},
      {MemoText, L"MemoText", Kind::kLabel, R(10, 200, 610, 170), L"", plain, text},
  };
  if (!ui::BuildControls(page1, rows)) return false;
  if (!RGMode.Create(page1, R(10, 78, 610, 116), app::kStrip)) return false;
  RGMode.set_name(L"RGMode");
  if (!abRGMode.Create(RGMode.hwnd(), R(8, 4, 400, 18), L"Select the optimization model", bold,
                       text))
    return false;
  for (int i = 0; i < kModelCount; ++i) {
    // Four radio buttons per column. Example: i = 5 gives column 1 and row 1, so the box sits at x
    // 316, y 47.
    const int column = i / 4, row = i % 4;
    ui::CheckBox& item = RGModeItems[i];
    // Only the first radio carries WS_GROUP and WS_TABSTOP, which makes all the model radios one
    // group.
    const DWORD style = BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0);
    if (!item.CreateStyled(RGMode.hwnd(), R(16 + column * 300, 26 + row * 21, 280, 20),
                           W(wizard_.captions()[i]), app::kStrip, style))
      return false;
    item.set_name(L"RGMode" + std::to_wstring(i));
    // Each radio passes its own index, captured by value.
    item.on_change = [this, i] { RGModeClick(i); };
  }

  // Page 2: the 22 services, two columns, their descriptions on hover.
  const ui::ControlRow service_rows[] = {
      {abServices, L"abServices", Kind::kLabel, R(10, 6, 610, 18),
       L"Tick the services to keep running; the others are switched off", bold, text},
      {MemoSer, L"MemoSer", Kind::kLabel, R(10, 316, 610, 54), L"", plain, text},
  };
  if (!ui::BuildControls(page2, service_rows)) return false;
  if (!ServiceBox.Create(page2, R(10, 26, 610, 284), back)) return false;
  ServiceBox.set_name(L"ServiceBox");
  // The service captions and descriptions depend on the major system version.
  const auto services = ServiceTable(ctx_.machine.system.Version().major);
  for (size_t i = 0; i < kServiceCount; ++i) {
    const int n = static_cast<int>(i) + 1;
    // Two columns inside the scroll bar; a caption too long for its column
    // wraps to a second line rather than running into the next.
    const int row = (n - 1) % 11;
    const RECT rect = n <= 11 ? R(8, 4 + kServiceRowHeight * row, 290, kServiceRowHeight - 2)
                              : R(304, 4 + kServiceRowHeight * row, 282, kServiceRowHeight - 2);
    if (!ServiceBoxes[i].CreateStyled(ServiceBox.hwnd(), rect, W(services[i].caption), back,
                                      WS_TABSTOP | BS_AUTOCHECKBOX | BS_MULTILINE))
      return false;
    ServiceBoxes[i].set_name(L"ServiceBox" + std::to_wstring(n));
    // Only the wizard's entry changes here; Sync later reads it back.
    ServiceBoxes[i].on_change = [this, i] { wizard_.services[i] = ServiceBoxes[i].checked(); };
  }
  // Eleven rows of 32 plus 8 gives 360 design pixels, taller than the 284-high box, so it scrolls.
  ServiceBox.SetContentHeight(kServiceRowHeight * 11 + 8);
  // services is captured by copy, so the hover handler keeps its own table after BuildPages
  // returns.
  ServiceBox.on_hover = [this, services](HWND over) {
    for (size_t i = 0; i < kServiceCount; ++i)
      if (ServiceBoxes[i].hwnd() == over) MemoSer.SetText(W(services[i].description));
  };

  // Page 3: the XP and Vista tweak boxes, one set shown, across the page's
  // width (their captions are long), and the help under them as on page 2.
  const ui::ControlRow help_rows[] = {
      {LabelTitle, L"LabelTitle", Kind::kLabel, R(10, 282, 610, 18), L"", bold, text},
      {MemoReg, L"MemoReg", Kind::kLabel, R(10, 302, 610, 68), L"", plain, text},
  };
  if (!ui::BuildControls(page3, help_rows)) return false;
  // Both tweak boxes take the same rectangle; Sync shows one of them.
  if (!ScrollBoxXP.Create(page3, R(10, 8, 610, 268), back) ||
      !ScrollBoxVista.Create(page3, R(10, 8, 610, 268), back))
    return false;
  ScrollBoxXP.set_name(L"ScrollBoxXP");
  ScrollBoxVista.set_name(L"ScrollBoxVista");
  if (!BuildTweakBoxes(ScrollBoxXP, false) || !BuildTweakBoxes(ScrollBoxVista, true)) return false;

  // Page 4: the backups.
  if (!ListView1.Create(Notebook1[3].hwnd(), R(10, 8, 610, 362))) return false;
  ListView1.set_name(L"ListView1");
  ListView1.AddColumn(L"Reset Item", 200);
  ListView1.AddColumn(L"", 300);
  // Rows outside backups_ give empty text. Column 0 shows the file name and every other column the
  // full path.
  ListView1.text_of = [this](int row, int column) -> std::wstring {
    if (row < 0 || static_cast<size_t>(row) >= backups_.size()) return {};
    return W(column == 0 ? backups_[row].name : backups_[row].path);
  };
  return true;
}

bool TOptimizeForm::BuildTweakBoxes(ScrollBox& box, bool vista) {
  int shown = 0;
  for (const TweakRow& row : TweakCatalog()) {
    // Catalog rows are numbered from 1, and this turns them into the index into Ochk and
    // CheckBoxV.
    const size_t i = static_cast<size_t>(row.row - 1);
    // A row without a Vista box gets no CheckBoxV control, so that entry's window stays unmade.
    if (vista && row.vista_box.empty()) continue;  // XP only
    const bool hidden = !vista && row.place == BoxPlace::HiddenOnXp;
    ui::CheckBox& check = vista ? CheckBoxV[i] : Ochk[i];
    const std::string_view caption =
        vista && !row.vista_caption.empty() ? row.vista_caption : row.caption;
    // A box hidden on the XP page still exists: a model may check it.
    const int top = hidden ? 4 : 4 + kTweakRowHeight * shown++;
    if (!check.Create(box.hwnd(), R(8, top, 572, 22), W(caption), app::kPage)) return false;
    check.set_name(W(vista ? row.vista_box : row.box));
    if (hidden) check.Show(false);
    // A Vista click goes through ClickVistaBox, and the XP twin is then set from xp_boxes[i] so
    // both agree. An XP click only writes its own entry.
    check.on_change = [this, i, vista] {
      if (vista) {
        wizard_.ClickVistaBox(i, CheckBoxV[i].checked());
        Ochk[i].SetChecked(wizard_.xp_boxes[i]);
      } else {
        wizard_.xp_boxes[i] = Ochk[i].checked();
      }
    };
  }
  // The scroll height counts only the visible rows.
  box.SetContentHeight(8 + kTweakRowHeight * shown);
  box.on_hover = [this](HWND over) { ShowTweakHelp(over); };
  return true;
}

void TOptimizeForm::ShowTweakHelp(HWND box) {
  for (const TweakRow& row : TweakCatalog()) {
    const size_t i = static_cast<size_t>(row.row - 1);
    // A hover matches either twin. The Vista caption is used when the hovered box is the Vista one
    // and the row has a Vista caption.
    if (Ochk[i].hwnd() != box && CheckBoxV[i].hwnd() != box) continue;
    const bool vista = CheckBoxV[i].hwnd() == box;
    LabelTitle.SetText(W(vista && !row.vista_caption.empty() ? row.vista_caption : row.caption));
    MemoReg.SetText(W(row.help));
    return;
  }
}

void TOptimizeForm::Sync() {
  for (size_t i = 0; i < Notebook1.size(); ++i)
    Notebook1[i].Show(static_cast<int>(i) + 1 == wizard_.page());
  for (int i = 0; i < kModelCount; ++i) RGModeItems[i].SetChecked(i == wizard_.model());
  MemoText.SetText(W(wizard_.description()));
  for (size_t i = 0; i < kServiceCount; ++i) ServiceBoxes[i].SetChecked(wizard_.services[i]);
  for (size_t i = 0; i < kTweakCount; ++i) {
    Ochk[i].SetChecked(wizard_.xp_boxes[i]);
    CheckBoxV[i].SetChecked(wizard_.vista_boxes[i]);
  }
  ScrollBoxXP.Show(wizard_.shows_xp_boxes());
  ScrollBoxVista.Show(!wizard_.shows_xp_boxes());
  Apply(FastOptimizeBtn, wizard_.fast);
  Apply(BackBtn, wizard_.back);
  Apply(NextBtn, wizard_.next);
  Apply(OptimizeBtn, wizard_.optimize);
  Apply(btnDefault, wizard_.default_button);
  Apply(BtnRestore, wizard_.restore);
  Apply(btndelete, wizard_.remove);
  btnDefault.SetBaseName(W(wizard_.reset_picture));
  // NextBtn shares its place with other buttons, so when the wizard asks for it, it is raised
  // above them without moving, resizing or activating it.
  if (wizard_.next_in_front && NextBtn.hwnd())
    SetWindowPos(NextBtn.hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TOptimizeForm::RGModeClick(int model) {
  // Only the description needs refreshing; the clicked radio is already checked.
  wizard_.SelectModel(model);
  MemoText.SetText(W(wizard_.description()));
}

void TOptimizeForm::NextBtnClick() {
  // Every click handler returns at once while Busy() holds.
  if (Busy()) return;
  wizard_.Next();
  Sync();
}

void TOptimizeForm::BackBtnClick() {
  if (Busy()) return;
  wizard_.Back();
  Sync();
}

void TOptimizeForm::btnDefaultClick() {
  if (Busy()) return;
  // The backup list is rebuilt only when Default reports true.
  if (wizard_.Default()) BuildBackupList();
  Sync();
}

void TOptimizeForm::Run(const OptimizeChoice& choice, bool fast) {
  ui::LongOperation::Options options;
  options.disabled_window = MainWindow();
  // The lambda captures choice by reference, which lasts because operation_.Run returns before
  // this function does.
  last_report_ = operation_.Run(options, [&](ui::PumpingProgress& progress) {
    return Optimize(ctx_.machine, choice, &progress);
  });
  // The fast flag only chooses the message wording; the icon follows last_report_.ok().
  ui::ShowMessage(MainWindow(), W(OptimizeMessage(last_report_, fast)),
                  MB_OK | (last_report_.ok() ? MB_ICONINFORMATION : MB_ICONWARNING), kTitle);
}

void TOptimizeForm::FastOptimizeBtnClick() {
  if (Busy()) return;
  const OptimizeChoice choice = wizard_.FastChoice();
  // Sync runs before Run, so during the operation the form shows the wizard as it stands after
  // FastChoice.
  Sync();
  Run(choice, true);
}

void TOptimizeForm::OptimizeBtnClick() {
  if (Busy()) return;
  Run(wizard_.Choice(), false);
  // Optimized is called whatever the report says.
  wizard_.Optimized();
  Sync();
}

void TOptimizeForm::BuildBackupList() {
  backups_ = ListBackups(ctx_.machine);
  ListView1.SetRowCount(static_cast<int>(backups_.size()));
  ListView1.RedrawRows();
}

void TOptimizeForm::BtnRestoreClick() {
  if (Busy()) return;
  const int row = ListView1.selected();
  // No selection (a negative row) and a stale row beyond backups_ both get the same prompt.
  if (row < 0 || static_cast<size_t>(row) >= backups_.size()) {
    ui::ShowMessage(MainWindow(), kChooseFirst, MB_OK | MB_ICONINFORMATION, kTitle);
    return;
  }
  // The path is copied, because the lambda below captures it by reference for the run.
  const std::string path = backups_[row].path;
  // A backup file that no longer exists is passed over with no message.
  if (!ctx_.machine.files.FileExists(path)) return;
  ui::LongOperation::Options options;
  options.disabled_window = MainWindow();
  last_report_ = operation_.Run(options, [&](ui::PumpingProgress& progress) {
    return RestoreBackup(ctx_.machine, path, &progress);
  });
  ui::ShowMessage(MainWindow(), W(RestoreMessage(last_report_)),
                  MB_OK | (last_report_.ok() ? MB_ICONINFORMATION : MB_ICONWARNING), kTitle);
}

void TOptimizeForm::btndeleteClick() {
  if (Busy()) return;
  const int row = ListView1.selected();
  if (row < 0 || static_cast<size_t>(row) >= backups_.size()) {
    ui::ShowMessage(MainWindow(), kChooseFirst, MB_OK | MB_ICONINFORMATION, kTitle);
    return;
  }
  // Deleting runs directly, outside operation_, with no progress.
  const changes::ChangeOutcome outcome = DeleteBackup(ctx_.machine, backups_[row].path);
  if (!outcome.succeeded()) {
    ui::ShowMessage(MainWindow(), W(DeleteFailedMessage(backups_[row].name, outcome)),
                    MB_OK | MB_ICONWARNING, kTitle);
    return;
  }
  ui::ShowMessage(MainWindow(), L"Deletion Completed", MB_OK | MB_ICONINFORMATION, kTitle);
  // The list is refreshed only after a successful delete; on failure it keeps the row.
  BuildBackupList();
}

}  // namespace corvane::optimizer
