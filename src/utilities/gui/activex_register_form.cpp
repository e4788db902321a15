/*
 * Lists the registration files of the system folder and runs a registration tool over each,
 * showing progress. The constructor picks the default tool, and CreateIn lays out the controls and
 * fills rows_ through FormCreate. ReRegisterBtnClick swaps Reregister for Stop, resets every row's
 * status, and runs RunRegistrations inside operation_.Run, so the window keeps pumping messages.
 * Its hooks move the label, the selection and the gauge. running_ is the shared stop flag: Stop
 * and RequestStop clear it, and the keep_running hook reads it.
 */
#include "utilities/gui/activex_register_form.h"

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
constexpr int kListWidth = kWidth - 16;
constexpr int kStatusWidth = 200;
constexpr int kButtonsTop = 386;
// The memo takes the top 100 px; the list starts 10 px below it.
constexpr int kMemoHeight = 100;

std::wstring W(std::string_view text) {
  return core::ToWide(text);
}

}  // namespace

bool TFormRegDll::Memo::Create(HWND parent, const RECT& design, std::wstring_view text) {
  // A read-only multi-line EDIT with no extended style, holding the explanation given at creation.
  return CreateControl(parent, design, L"EDIT",
                       WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 0,
                       std::wstring(text).c_str());
}

TFormRegDll::TFormRegDll(app::AppContext& ctx) : ctx_(ctx) {
  // The tool is chosen once, here, so set_registration_tool called later replaces it.
  options_.tool = DefaultRegistrationTool(ctx.machine.system);
}

TFormRegDll::~TFormRegDll() {
  Destroy();
}

std::unique_ptr<app::ToolWindow> MakeRegisterActiveXForm(app::AppContext& ctx) {
  return std::make_unique<TFormRegDll>(ctx);
}

bool TFormRegDll::CreateIn(HWND host) {
  if (!CreatePage(host, kWidth, kHeight, L"TFormRegDll")) return false;
  HWND h = hwnd();

  // Tall enough for the whole explanation, its advice to back up last.
  MemoTxt.Create(h, R(8, 4, kListWidth, kMemoHeight), W(kRegisterExplanation));
  MemoTxt.set_name(L"MemoTxt");

  // The list's top is 100 + 10 = 110 and its height is 336 - 110 = 226, so it ends at 336, just
  // above LabelMsg at 340.
  lvActivexDLL.Create(h, R(8, kMemoHeight + 10, kListWidth, 336 - kMemoHeight - 10));
  lvActivexDLL.set_name(L"lvActivexDLL");
  // The first column takes the width the status leaves.
  lvActivexDLL.AddColumn(L"ActiveX and .dll objects", kListWidth - kStatusWidth - 20);
  lvActivexDLL.AddColumn(L"Status", kStatusWidth);
  // Column 0 shows the path; any other column shows the status that RunRegistrations writes into
  // the row.
  lvActivexDLL.text_of = [this](int row, int column) -> std::wstring {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return {};
    return W(column == 0 ? rows_[row].path : rows_[row].status);
  };

  // DT_PATH_ELLIPSIS shortens a long path in its middle so that it fits on one line.
  LabelMsg.Create(h, R(8, 340, kListWidth, 18), L"", ui::UiFont(), app::kText,
                  DT_LEFT | DT_TOP | DT_SINGLELINE | DT_PATH_ELLIPSIS);
  LabelMsg.set_name(L"LabelMsg");
  LabelMsg.Show(false);
  ReRegisterPanel.Create(h, R(8, 360, kListWidth, 22), app::kPage, false);
  ReRegisterPanel.set_name(L"ReRegisterPanel");
  // The gauge is a child of the panel, so showing or hiding the panel does the same to the gauge;
  // its rectangle is relative to the panel.
  ReRegisterGauge.Create(ReRegisterPanel.hwnd(), R(0, 2, kListWidth, 18), app::kTeal, app::kStrip);
  ReRegisterGauge.set_name(L"ReRegisterGauge");
  ReRegisterGauge.SetShowPercent(true);

  ReRegisterBtn.Create(h, R(8, kButtonsTop, 120, 30), L"Reregister",
                       [this] { ReRegisterBtnClick(); });
  ReRegisterBtn.set_name(L"ReRegisterBtn");
  // Stop sits exactly where Reregister does; ReRegisterBtnClick shows only one of the two at a
  // time.
  StopBtn.Create(
      h, R(8, kButtonsTop, 120, 30), L"Stop", [this] { StopBtnClick(); }, false);
  StopBtn.set_name(L"StopBtn");

  FormCreate();
  return true;
}

void TFormRegDll::Paint(HDC dc, const RECT& client) {
  ui::FillSolid(dc, client, app::kPage);
}

void TFormRegDll::FormCreate() {
  ListFolder(ctx_.machine.system.SystemDirectory());
}

void TFormRegDll::ListFolder(std::string_view folder) {
  // rows_ is replaced before the count is set, because the list's text callback reads rows_ by
  // index.
  rows_ = ListRegistrationFiles(ctx_.machine.files, folder);
  lvActivexDLL.SetRowCount(static_cast<int>(rows_.size()));
  lvActivexDLL.RedrawRows();
}

void TFormRegDll::ReRegisterBtnClick() {
  // While a run pumps messages, a second click would start a nested run; this returns instead.
  if (operation_.busy()) return;
  ReRegisterBtn.Show(false);
  StopBtn.Show(true);
  LabelMsg.SetText(L"");
  LabelMsg.Show(true);
  // row_done sets i + 1, so the gauge is full after the last row: with 40 rows, finishing index 9
  // shows 10 of 40.
  ReRegisterGauge.SetMax(static_cast<int>(rows_.size()));
  ReRegisterGauge.SetPosition(0);
  ReRegisterPanel.Show(true);
  running_ = true;

  // Every status goes back to ready, so rows not reached after a Stop keep that status.
  for (auto& row : rows_) row.status = std::string(kStatusReady);
  lvActivexDLL.RedrawRows();
  // The window answers (and Stop works) while each file's registrar is
  // waited for.
  const RegisterSummary summary = operation_.Run({}, [this](ui::PumpingProgress& progress) {
    const RegisterHooks hooks{
        .row_started =
            [this](size_t i) {
              LabelMsg.SetText(W(std::string(kRegisteringPrefix) + rows_[i].path));
              // The row being registered is selected, so the list follows the run.
              lvActivexDLL.Select(static_cast<int>(i));
            },
        .row_done =
            [this](size_t i) {
              ReRegisterGauge.SetPosition(static_cast<int>(i + 1));
              lvActivexDLL.RedrawRows();
            },
        .pump = [&progress] { progress.Due(); },
        .keep_running = [this] { return running_; }};
    // rows_ is passed so that RunRegistrations writes each row's status in place.
    return RunRegistrations(ctx_.machine.processes, rows_, options_, hooks);
  });

  LabelMsg.Show(false);
  ReRegisterGauge.SetPosition(0);
  ReRegisterPanel.Show(false);
  ReRegisterBtn.Show(true);
  StopBtn.Show(false);
  // Stop clicked during the last row may leave summary.stopped false, so a cleared running_ counts
  // as stopped too. A stopped run shows no summary.
  const bool stopped = summary.stopped || !running_;
  running_ = false;
  if (!stopped) {
    ui::ShowMessage(MainWindow(), W(RegisterSummaryMessage(summary)),
                    MB_OK | (summary.failed() == 0 ? MB_ICONINFORMATION : MB_ICONWARNING));
  }
}

}  // namespace corvane::utilities
