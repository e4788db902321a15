#include "ui/input_box.h"

#include "ui/control.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/picture_button.h"

namespace corvane::ui {
namespace {

InputHook& Hook() {
  static InputHook hook;
  return hook;
}

constexpr COLORREF kBack = RGB(255, 255, 255);
constexpr COLORREF kTitleBack = RGB(22, 64, 90);

class EditField : public Control {
 public:
  bool Create(HWND parent, const RECT& design) {
    return CreateControl(parent, design, L"EDIT", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                         WS_EX_CLIENTEDGE);
  }
};

class InputForm : public Form {
 public:
  bool Create(HWND owner, std::wstring_view title, std::wstring_view prompt) {
    if (!CreateForm(owner, 340, 136, title, 5, 28, kBack)) return false;
    HWND h = hwnd();
    title_.Create(h, R(12, 0, 316, 28), title, UiFont(9, true), RGB(255, 255, 255),
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    title_.set_drags_window(true);
    prompt_.Create(h, R(16, 38, 308, 18), prompt, UiFont(9), RGB(29, 43, 54),
                   DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    edit_.Create(h, R(16, 60, 308, 22));
    edit_.set_name(L"InputEdit");
    ok_.Create(h, R(140, 96, 88, 30), L"OK", [this] { Finish(true); });
    ok_.set_name(L"OKBtn");
    cancel_.Create(h, R(236, 96, 88, 30), L"Cancel", [this] { Finish(false); });
    cancel_.set_name(L"CancelBtn");
    SetFocus(edit_.hwnd());
    return true;
  }
  std::optional<std::wstring> answer;

 protected:
  void Paint(HDC dc, const RECT& client) override {
    Form::Paint(dc, client);
    RECT strip = client;
    strip.bottom = MulDiv(28, dpi(), 96);
    HBRUSH brush = CreateSolidBrush(kTitleBack);
    FillRect(dc, &strip, brush);
    DeleteObject(brush);
  }
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override {
    // Enter and Escape in the field, as in a dialog box.
    if (msg == WM_COMMAND && LOWORD(wp) == IDOK) {
      Finish(true);
      return 0;
    }
    if (msg == WM_COMMAND && LOWORD(wp) == IDCANCEL) {
      Finish(false);
      return 0;
    }
    return Form::HandleMessage(msg, wp, lp);
  }
  void OnCloseRequest() override { Finish(false); }

 private:
  void Finish(bool ok) {
    if (ok) answer = edit_.text();
    Close(ok ? IDOK : IDCANCEL);
  }
  Label title_, prompt_;
  EditField edit_;
  PictureButton ok_, cancel_;
};

}  // namespace

void SetInputHook(InputHook hook) {
  Hook() = std::move(hook);
}

std::optional<std::wstring> InputBox(HWND owner, std::wstring_view title,
                                     std::wstring_view prompt) {
  if (Hook()) return Hook()(title, prompt);
  InputForm form;
  if (!form.Create(owner, title, prompt)) return std::nullopt;
  form.ShowModal();
  return form.answer;
}

}  // namespace corvane::ui
