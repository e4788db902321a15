/*
 * Shows BrowserRepairModel's rows in a coloured list with a check column, a name and a status, and
 * runs the checked repairs. FormShow checks every row and sizes the list, and Select All checks or
 * clears them all. Restore asks for confirmation and backs up through Prepare. Only then does it
 * repair the checked rows one by one inside operation_.Run, so the window stays responsive. The
 * model owns the rows and their states; every callback here reads them by index.
 */
#include "utilities/gui/browser_repair_form.h"

#include "app/gui/palette.h"
#include "core/wide.h"
#include "ui/layout.h"
#include "ui/message_box.h"
#include "ui/paint.h"
#include "ui/pumping_progress.h"

namespace corvane::utilities {
namespace {

using ui::R;

constexpr int kWidth = 630, kHeight = 426;
constexpr int kListLeft = 8, kListTop = 8, kListWidth = kWidth - 16, kListHeight = 340;
// The name column gets 614 - 24 - 200 - 20 = 370 px.
constexpr int kCheckColumn = 24, kStatusColumn = 200;

std::wstring W(std::string_view text) {
  return core::ToWide(text);
}

}  // namespace

TBrowserRepairForm::TBrowserRepairForm(app::AppContext& ctx)
    : ctx_(ctx), model_({ctx.config.ie_search_page}) {}

TBrowserRepairForm::~TBrowserRepairForm() {
  Destroy();
}

std::unique_ptr<app::ToolWindow> MakeBrowserRepairForm(app::AppContext& ctx) {
  return std::make_unique<TBrowserRepairForm>(ctx);
}

bool TBrowserRepairForm::CreateIn(HWND host) {
  if (!CreatePage(host, kWidth, kHeight, L"TBrowserRepairForm")) return false;
  HWND h = hwnd();

  IERepairListView.Create(h, R(kListLeft, kListTop, kListWidth, kListHeight), true);
  IERepairListView.set_name(L"IERepairListView");
  // Column 0 has no header, and text_of returns no text for it.
  IERepairListView.AddColumn(L"", kCheckColumn);
  // The name takes what the other two columns leave, less 20.
  IERepairListView.AddColumn(L"Name", kListWidth - kCheckColumn - kStatusColumn - 20);
  IERepairListView.AddColumn(L"Status", kStatusColumn);
  IERepairListView.text_of = [this](int row, int column) -> std::wstring {
    const auto& rows = model_.rows();
    if (row < 0 || row >= static_cast<int>(rows.size())) return {};
    if (column == 1) return W(rows[row].name);
    if (column == 2) return W(BrowserRepairModel::StatusText(rows[row]));
    return {};
  };
  IERepairListView.checked_of = [this](int row) {
    return row >= 0 && row < static_cast<int>(model_.rows().size()) && model_.rows()[row].checked;
  };
  // Flips the row's check in the model and redraws.
  IERepairListView.on_toggle = [this](int row) {
    model_.SetChecked(row, !model_.rows()[row].checked);
    IERepairListView.RedrawRows();
  };
  // Space on the selected row acts like a click on its check; other keys return false so the list
  // handles them.
  IERepairListView.on_key = [this](WORD key) {
    const int row = IERepairListView.selected();
    if (key != VK_SPACE || row < 0) return false;
    IERepairListView.on_toggle(row);
    return true;
  };
  // Only the status column is coloured: red or green as the row state maps, black otherwise.
  IERepairListView.color_of = [this](int row, int column) -> COLORREF {
    if (column != 2 || row < 0 || row >= static_cast<int>(model_.rows().size())) return app::kBlack;
    switch (BrowserRepairStatusColor(model_.rows()[row].state)) {
      case StatusColor::Red:
        return app::kFailedRed;
      case StatusColor::Green:
        return app::kDoneGreen;
      default:
        return app::kBlack;
    }
  };

  cbSelectAll.Create(h, R(kListLeft, 360, 140, 20), L"Select All", app::kPage);
  cbSelectAll.set_name(L"cbSelectAll");
  // Starts ticked to match FormShow, which checks every row.
  cbSelectAll.SetChecked(true);
  cbSelectAll.on_change = [this] { cbSelectAllClick(); };

  DeleteItemBtn.Create(h, R(kListLeft, 386, 100, 30), L"Restore", [this] { DeleteItemBtnClick(); });
  DeleteItemBtn.set_name(L"DeleteItemBtn");
  FormShow();
  return true;
}

void TBrowserRepairForm::Paint(HDC dc, const RECT& client) {
  ui::FillSolid(dc, client, app::kPage);
}

void TBrowserRepairForm::FormShow() {
  // Every show checks all rows again, whatever was chosen before.
  model_.SetAllChecked(true);
  IERepairListView.SetRowCount(static_cast<int>(model_.rows().size()));
  IERepairListView.RedrawRows();
}

void TBrowserRepairForm::cbSelectAllClick() {
  model_.SetAllChecked(cbSelectAll.checked());
  IERepairListView.RedrawRows();
}

void TBrowserRepairForm::DeleteItemBtnClick() {
  if (operation_.busy()) return;
  // BusyScope keeps the form busy through the dialogs too, so a second click during any of them
  // returns at the guard above.
  ui::LongOperation::BusyScope busy(operation_);
  if (!model_.AnyChecked()) {
    ui::ShowMessage(MainWindow(), W(kBrowserRepairSelectMessage), MB_OK | MB_ICONWARNING);
    return;
  }
  // No is the default button; any answer but Yes cancels without change.
  if (ui::ShowMessage(MainWindow(), W(kBrowserRepairQuestion),
                      MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
    return;
  std::string error;
  // The backup must succeed before any repair, or nothing runs.
  if (!model_.Prepare(ctx_.machine, error)) {
    ui::ShowMessage(MainWindow(),
                    L"Nothing was changed: the settings to be restored could not be backed up "
                    L"first.\r" +
                        W(error),
                    MB_OK | MB_ICONWARNING);
    return;
  }
  // Each row's repair is short: the window answers between rows.
  operation_.Run({}, [&](ui::PumpingProgress& progress) {
    for (size_t i = 0; i < model_.rows().size(); ++i) {
      progress.Due();
      // The check is read as each row comes up.
      if (!model_.rows()[i].checked) continue;
      model_.MarkRepairing(i);
      IERepairListView.RedrawRows();
      // UpdateWindow paints the repairing state at once, before Repair runs.
      UpdateWindow(IERepairListView.hwnd());
      model_.Repair(ctx_.machine, i);
      IERepairListView.RedrawRows();
    }
  });
}

}  // namespace corvane::utilities
