#include "ui/cancel_progress_dialog.h"

#include <commctrl.h>

#include "ui/layout.h"
#include "ui/picture_resource.h"

namespace corvane::ui {
namespace {

// The shell's "delete file" clip.
constexpr int kDeleteClip = 164;

}  // namespace

bool CancelProgressDialog::Create(HWND main_window) {
  if (!CreateForm(main_window, 400, 152, L"Corvane", 5, 30, colors_.back)) return false;
  HWND h = hwnd();
  title_panel_.Create(h, R(0, 0, 400, 30), colors_.title_back);
  title_panel_.SetPicture(JpegPicture(L"OptionsTitle"));
  title_panel_.set_drags_window(true);
  title_.Create(title_panel_.hwnd(), R(34, 0, 300, 28), L"Corvane", UiFont(10, true), colors_.back,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  CloseBtn.Create(title_panel_.hwnd(), R(370, 3, 24, 24), L"bClose", [this] { CancelBtnClick(); });
  CloseBtn.set_name(L"CloseBtn");

  const RECT clip = R(64, 36, 272, 52);
  bool clip_open = false;
  if (Animate1.Create(h, clip, WS_CHILD | WS_VISIBLE | ACS_TRANSPARENT | ACS_CENTER, 0, L"",
                      ANIMATE_CLASSW)) {
    HMODULE shell = GetModuleHandleW(L"shell32.dll");
    if (!shell) shell = LoadLibraryW(L"shell32.dll");
    clip_open = shell && SendMessageW(Animate1.hwnd(), ACM_OPENW, reinterpret_cast<WPARAM>(shell),
                                      reinterpret_cast<LPARAM>(MAKEINTRESOURCEW(kDeleteClip)));
    if (clip_open) {
      SendMessageW(Animate1.hwnd(), ACM_PLAY, static_cast<WPARAM>(-1), MAKELPARAM(0, 24));
    } else {
      Animate1.Destroy();
    }
  }
  if (!clip_open) {
    animation_picture.Create(h, R(152, 38, 96, 48));
    LoadGifResource(L"DeleteFile", animation_picture);
  }
  abRepair.Create(h, R(16, 90, 368, 18), L"", UiFont(9), colors_.text,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  abRepair.set_name(L"abRepair");
  CancelBtn.Create(h, R(150, 114, 100, 30), L"Cancel", [this] { CancelBtnClick(); });
  CancelBtn.set_name(L"CancelBtn");

  SetWindowPos(h, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  UpdateWindow(h);
  return true;
}

void CancelProgressDialog::SetRepairText(std::wstring_view text) {
  abRepair.SetText(text);
}

void CancelProgressDialog::CancelBtnClick() {
  state_.value = core::kRepairCancelled;
  Close(IDCANCEL);
}

}  // namespace corvane::ui
