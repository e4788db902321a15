#include "updater/window/update_form.h"

#include <commctrl.h>

#include <algorithm>

#include "core/wide.h"
#include "ui/dpi.h"
#include "ui/layout.h"
#include "ui/message_box.h"
#include "ui/pumping_progress.h"

namespace corvane::updater {
namespace {

using ui::R;

constexpr UINT kStartRunMessage = WM_APP + 1;
constexpr wchar_t kTitle[] = L"CorvaneUpdate";
// Ends in a full-width question mark.
constexpr wchar_t kAbortQuestion[] = L"File not download Completed, Aborted\xFF1F";

int Clamp(uint64_t value) {
  return static_cast<int>(std::min<uint64_t>(value, INT32_MAX));
}

}  // namespace

bool PushButton::Create(HWND parent, const RECT& design, std::wstring_view caption,
                        std::function<void()> on_click) {
  on_click_ = std::move(on_click);
  const std::wstring text(caption);
  return CreateControl(parent, design, L"BUTTON", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0,
                       text.c_str());
}

bool PushButton::OnReflected(UINT msg, WPARAM wp, LPARAM, LRESULT*) {
  if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
    Click();
    return true;
  }
  return false;
}

bool ProgressBar::Create(HWND parent, const RECT& design) {
  return CreateControl(parent, design, PROGRESS_CLASSW, WS_VISIBLE);
}

void ProgressBar::SetMax(uint64_t max) {
  SendMessageW(hwnd(), PBM_SETRANGE32, 0, Clamp(max));
}

void ProgressBar::SetPosition(uint64_t position) {
  SendMessageW(hwnd(), PBM_SETPOS, Clamp(position), 0);
}

int ProgressBar::max() const {
  return static_cast<int>(SendMessageW(hwnd(), PBM_GETRANGE, FALSE, 0));
}

int ProgressBar::position() const {
  return static_cast<int>(SendMessageW(hwnd(), PBM_GETPOS, 0, 0));
}

TCorvaneUpdateForm::TCorvaneUpdateForm(platform::FileSystem& files, platform::Http& http,
                                       platform::Processes& processes, std::string folder)
    : processes_(processes), updater_(files, http, std::move(folder)) {}

bool TCorvaneUpdateForm::Create() {
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  if (!Window::Create(nullptr, RECT{0, 0, kClientWidth, kClientHeight}, style, WS_EX_CONTROLPARENT,
                      L"Corvane Update"))
    return false;
  // The client area is given; the frame comes around it at the window's DPI.
  const int dpi = ui::DpiOf(hwnd());
  RECT frame{0, 0, ui::Scale(kClientWidth, dpi), ui::Scale(kClientHeight, dpi)};
  AdjustWindowRectEx(&frame, style, FALSE, WS_EX_CONTROLPARENT);
  RECT area;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  const int w = frame.right - frame.left, h = frame.bottom - frame.top;
  SetWindowPos(hwnd(), nullptr, area.left + (area.right - area.left - w) / 2,
               area.top + (area.bottom - area.top - h) / 2, w, h, SWP_NOZORDER | SWP_NOACTIVATE);

  HWND parent = hwnd();
  picture_.Create(parent, R(12, 12, 48, 48), WS_CHILD | WS_VISIBLE | SS_ICON, 0, L"", L"STATIC");
  HICON icon = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON");
  if (icon) {
    SendMessageW(picture_.hwnd(), STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    SendMessageW(hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  }
  FileListView.Create(parent, R(72, 12, 342, 150));
  FileListView.set_name(L"FileListView");
  FileListView.AddColumn(L"File Name", 188);
  FileListView.AddColumn(L"Downloads", 80);
  LVCOLUMNW right{};
  right.mask = LVCF_FMT;
  right.fmt = LVCFMT_RIGHT;
  SendMessageW(FileListView.hwnd(), LVM_SETCOLUMNW, 1, reinterpret_cast<LPARAM>(&right));
  FileListView.text_of = [this](int row, int column) -> std::wstring {
    const auto& rows = updater_.rows();
    if (row < 0 || static_cast<size_t>(row) >= rows.size()) return {};
    return core::ToWide(column == 0 ? rows[row].file_name : rows[row].download_text);
  };
  PB_Whole.Create(parent, R(72, 172, 290, 20));
  PB_Whole.set_name(L"PB_Whole");
  percent_.Create(parent, R(368, 172, 46, 20), L"", ui::UiFont(9), GetSysColor(COLOR_WINDOWTEXT),
                  DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  percent_.set_name(L"PercentLabel");
  btn_Update.Create(parent, R(238, 206, 84, 28), L"Update", [this] { btn_UpdateClick(); });
  btn_Update.set_name(L"btn_Update");
  Btn_Cancel.Create(parent, R(330, 206, 84, 28), L"Close", [this] { Btn_CancelClick(); });
  Btn_Cancel.set_name(L"Btn_Cancel");
  FormShow();
  return true;
}

void TCorvaneUpdateForm::FormShow() {
  updater_.Load();
  FileListView.SetRowCount(static_cast<int>(updater_.rows().size()));
}

void TCorvaneUpdateForm::btn_UpdateClick() {
  StartRun();
}

void TCorvaneUpdateForm::Btn_CancelClick() {
  PostMessageW(hwnd(), WM_CLOSE, 0, 0);
}

void TCorvaneUpdateForm::ShowProgress(size_t row, const platform::HttpProgress& progress) {
  // No announced size: the bar stays at maximum 0 while the KB count goes on.
  const uint64_t max = progress.announced.value_or(0);
  PB_Whole.SetMax(max);
  PB_Whole.SetPosition(progress.received);
  percent_.SetText(
      max > 0 ? std::to_wstring(std::min<uint64_t>(progress.received * 100 / max, 100)) + L" %"
              : L"");
  (void)row;
  FileListView.RedrawRows();
  ui::PumpMessages();  // the window stays responsive; Close can ask to cancel
}

void TCorvaneUpdateForm::StartRun() {
  if (running_ || !hwnd()) return;
  running_ = true;
  cancel_ = false;
  PB_Whole.SetMax(0);
  PB_Whole.SetPosition(0);
  percent_.SetText(L"");
  btn_Update.Enable(false);
  UpdateRunHooks hooks;
  hooks.row_started = [this](size_t row) {
    PB_Whole.SetPosition(0);
    FileListView.Select(static_cast<int>(row));
    FileListView.RedrawRows();
  };
  hooks.progress = [this](size_t row, const platform::HttpProgress& p) { ShowProgress(row, p); };
  hooks.cancelled = [this] { return cancel_; };
  result_ = updater_.Run(hooks);
  running_ = false;
  FileListView.RedrawRows();
  if (close_pending_) {
    End(false);
    return;
  }
  if (result_.completed) {
    ui::ShowMessage(hwnd(), core::ToWide(kCompletedMessage), MB_OK | MB_ICONINFORMATION, kTitle);
    End(true);
    return;
  }
  // Everything was put back: the user may try again.
  btn_Update.Enable(true);
  if (!result_.message.empty())
    ui::ShowMessage(hwnd(), core::ToWide(result_.message), MB_OK | MB_ICONERROR, kTitle);
}

void TCorvaneUpdateForm::FormClose() {
  if (!running_) {
    End(false);
    return;
  }
  if (ui::ShowMessage(hwnd(), kAbortQuestion, MB_YESNO | MB_ICONQUESTION, kTitle) == IDYES) {
    cancel_ = true;
    close_pending_ = true;  // the run stops, puts its files back, and the window closes
  }
}

void TCorvaneUpdateForm::End(bool start_first_file) {
  const std::string first = updater_.FirstFilePath();
  Destroy();
  if (start_first_file && !first.empty())
    processes_.Start("\"" + first + "\"", platform::ShowWindow::Normal, false);
  if (on_end) on_end();
}

LRESULT TCorvaneUpdateForm::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ACTIVATE:
      // The first activation starts the run; later ones do not, or every
      // message box of a stopped run would start the next one.
      if (LOWORD(wp) != WA_INACTIVE && !activated_) {
        activated_ = true;
        PostMessageW(hwnd(), kStartRunMessage, 0, 0);
      }
      break;
    case kStartRunMessage:
      StartRun();
      return 0;
    case WM_CLOSE:
      FormClose();
      return 0;
    case kTerminateMessage:
      if (running_) {
        cancel_ = true;
        close_pending_ = true;
      } else {
        End(false);
      }
      return 0;
    case WM_ERASEBKGND: {
      RECT rc;
      GetClientRect(hwnd(), &rc);
      FillRect(reinterpret_cast<HDC>(wp), &rc, GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
  }
  return Window::HandleMessage(msg, wp, lp);
}

}  // namespace corvane::updater
