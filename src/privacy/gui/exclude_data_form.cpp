/*
 * Builds and runs the modal dialog in which the user picks an exclusion section from a combo box
 * and types its text. RunExcludeDataForm creates TExcludeDataForm with the caller's preset choice
 * and text, shows it modally, and returns the result that Finish fills in as the dialog closes.
 * Each change of the combo box or the text box calls Update, which enables OK only while
 * ExcludeDataCanAccept approves the pair. Enter accepts only while OK is enabled, and closing the
 * window counts as Cancel.
 */
#include "privacy/gui/exclude_data_form.h"

#include "app/gui/palette.h"
#include "core/version.h"
#include "core/wide.h"
#include "ui/combo_box.h"
#include "ui/control.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/layout.h"
#include "ui/picture_button.h"

namespace corvane::privacy {
namespace {

using ui::R;

// A single-line edit control that reports each change of its text through on_change; the form
// hangs Update on it.
class EditField : public ui::Control {
 public:
  bool Create(HWND parent, const RECT& design) {
    return CreateControl(parent, design, L"EDIT", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                         WS_EX_CLIENTEDGE);
  }
  std::function<void()> on_change;

 protected:
  // A text change arrives as a reflected WM_COMMAND with EN_CHANGE in the high word of wp; nothing
  // else is acted on.
  bool OnReflected(UINT msg, WPARAM wp, LPARAM, LRESULT*) override {
    if (msg == WM_COMMAND && HIWORD(wp) == EN_CHANGE && on_change) on_change();
    return false;
  }
};

class TExcludeDataForm : public ui::Form {
 public:
  bool Create(HWND owner, const ExcludeDataInput& input) {
    const std::wstring title = core::ToWide(kModifyExcludeCaption);
    if (!CreateForm(owner, 336, 218, title, 5, 218, app::kWhite)) return false;
    set_name(L"TExcludeDataForm");
    HWND h = hwnd();
    const ui::FontSpec plain = ui::UiFont(9);
    const UINT line = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
    title_.Create(h, R(12, 6, 312, 20),
                  core::ToWide(std::string("Corvane ") + core::kProgramVersion),
                  ui::UiFont(9, true), app::kText, line);
    title_.set_drags_window(true);
    caption_.Create(h, R(12, 28, 312, 20), title, ui::UiFont(10, true), app::kText, line);
    item_label_.Create(h, R(24, 56, 280, 18), L"Item:", plain, app::kText, line);
    std::vector<std::wstring> choices;
    for (const std::string& c : ExcludeDataChoices()) choices.push_back(core::ToWide(c));
    cbSection.Create(h, R(24, 76, 288, 24), choices);
    cbSection.set_name(L"cbSection");
    // on_change is attached only after the preset is selected, so the preset does not run Update
    // before the text box exists.
    cbSection.Select(input.preset_choice);
    cbSection.on_change = [this](int) { Update(); };
    text_label_.Create(h, R(24, 108, 280, 18), L"Enter Text:", plain, app::kText, line);
    edTextName.Create(h, R(24, 128, 288, 22));
    edTextName.set_name(L"edTextName");
    edTextName.SetText(core::ToWide(input.text));
    edTextName.on_change = [this] { Update(); };
    OKBtn.Create(h, R(118, 170, 88, 30), L"OK", [this] { Finish(true); });
    OKBtn.set_name(L"OKBtn");
    CancelBtn.Create(h, R(224, 170, 88, 30), L"Cancel", [this] { Finish(false); });
    CancelBtn.set_name(L"CancelBtn");
    // Sets OK's starting state once both fields hold their preset values, so a preset the check
    // rejects opens with OK disabled.
    Update();
    return true;
  }

  ExcludeDataResult result;
  ui::ComboBox cbSection;
  EditField edTextName;
  ui::PictureButton OKBtn, CancelBtn;

 protected:
  void OnEnterKey() override {
    if (OKBtn.enabled()) Finish(true);
  }
  void OnCloseRequest() override { Finish(false); }

 private:
  void Update() {
    OKBtn.Enable(ExcludeDataCanAccept(cbSection.selected(), core::FromWide(edTextName.text())));
  }
  // The choice and text are recorded even on Cancel, so callers must look at accepted before using
  // them.
  void Finish(bool accepted) {
    result.accepted = accepted;
    result.choice = cbSection.selected();
    result.text = core::FromWide(edTextName.text());
    Close(accepted ? IDOK : IDCANCEL);
  }

  ui::Label title_, caption_, item_label_, text_label_;
};

}  // namespace

// If the window cannot be created, a default-constructed result comes back without the dialog
// being shown.
ExcludeDataResult RunExcludeDataForm(HWND owner, const ExcludeDataInput& input) {
  TExcludeDataForm form;
  if (!form.Create(owner, input)) return {};
  form.ShowModal();
  return form.result;
}

}  // namespace corvane::privacy
