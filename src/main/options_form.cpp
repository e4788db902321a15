/*
 * Builds and runs the options dialog. Create lays out the controls, then FormShow copies the
 * loaded OptionsState and version line into them. OK reads the check boxes back into that state,
 * hands it to on_ok and closes. OptionsWindowFor wires the dialog to the machine: it loads the
 * settings, saves them through SaveOptions on OK and, only when an HTTP client exists, attaches
 * the interactive update check.
 */
#include "main/options_form.h"

#include "app/gui/palette.h"
#include "core/wide.h"
#include "main/live_update.h"
#include "ui/layout.h"
#include "ui/picture_resource.h"

namespace corvane::app {
namespace {

using ui::R;

// Ends either program (the main window's message).
constexpr UINT kTerminateProgramMessage = 1500;
}  // namespace

bool TFormOptions::Create(HWND owner) {
  if (!CreateForm(owner, 497, 340, L"Options", 5, 33, kWhite)) return false;
  HWND h = hwnd();
  title_panel_.Create(h, R(0, 0, 497, 33), kNavyLight);
  title_panel_.SetPicture(ui::JpegPicture(L"OptionsTitle"));
  title_panel_.set_drags_window(true);
  title_.Create(title_panel_.hwnd(), R(34, 0, 300, 31), L"Options", ui::UiFont(10, true), kWhite,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  CloseBtn.Create(title_panel_.hwnd(), R(466, 4, 24, 24), L"bClose", [this] { CancelBtnClick(); });
  CloseBtn.set_name(L"CloseBtn");

  intro_.Create(h, R(30, 48, 440, 20), L"Choose how Corvane starts and repairs.",
                ui::UiFont(9, true), kText, DT_LEFT | DT_SINGLELINE);
  ChkRun.Create(h, R(30, 80, 440, 22), L"Run Corvane at Windows startup", kWhite);
  ChkRun.set_name(L"ChkRun");
  ChkAutoBackup.Create(h, R(30, 114, 440, 22),
                       L"Do not automatically create registry backup before repairing registry.",
                       kWhite);
  ChkAutoBackup.set_name(L"ChkAutoBackup");
  not_recommended_.Create(h, R(48, 136, 300, 18), L"(Not recommended)", ui::UiFont(9), kFaultRed,
                          DT_LEFT | DT_SINGLELINE);
  cbCheckUpdate.Create(h, R(30, 166, 440, 22), L"Check for Corvane update automatically", kWhite);
  cbCheckUpdate.set_name(L"cbCheckUpdate");
  LabelVer.Create(h, R(30, 206, 440, 20), L"", ui::UiFont(9), kMuted, DT_LEFT | DT_SINGLELINE);
  LabelVer.set_name(L"LabelVer");

  CheckUpdateBtn.Create(h, R(30, 240, 150, 30), L"CheckUpdate", [this] { CheckUpdateBtnClick(); });
  CheckUpdateBtn.set_name(L"CheckUpdateBtn");
  // Enable is evaluated only here, so on_check_update has to be assigned before Create for the
  // button to be usable; OptionsWindowFor does that before handing the window back.
  CheckUpdateBtn.Enable(static_cast<bool>(on_check_update));
  OKBtn.Create(h, R(300, 292, 88, 30), L"OK", [this] { OKBtnClick(); });
  OKBtn.set_name(L"OKBtn");
  CancelBtn.Create(h, R(396, 292, 88, 30), L"Cancel", [this] { CancelBtnClick(); });
  CancelBtn.set_name(L"CancelBtn");
  // Filling runs last because it needs every control to exist already.
  FormShow();
  return true;
}

void TFormOptions::FormShow() {
  ChkRun.SetChecked(data_.state.run_at_startup);
  ChkAutoBackup.SetChecked(data_.state.skip_auto_backup);
  cbCheckUpdate.SetChecked(data_.state.check_update);
  LabelVer.SetText(core::ToWide(data_.version_line));
}

void TFormOptions::OKBtnClick() {
  // The braces follow OptionsState's member order, the same order FormShow reads: start with
  // Windows, skip backup, check updates.
  data_.state = {ChkRun.checked(), ChkAutoBackup.checked(), cbCheckUpdate.checked()};
  if (on_ok) on_ok(data_.state);
  Close(IDOK);
}

// Cancel, the title close button and Escape all end here, leaving data_ untouched and calling no
// callback.
void TFormOptions::CancelBtnClick() {
  Close(IDCANCEL);
}

void TFormOptions::CheckUpdateBtnClick() {
  if (on_check_update) on_check_update();
}

std::unique_ptr<TFormOptions> OptionsWindowFor(AppContext& ctx) {
  auto window = std::make_unique<TFormOptions>(
      OptionsDialogData{LoadOptions(ctx.machine.registry, ctx.program_path),
                        VersionLine(ctx.machine.files, ctx.program_path)});
  // ctx is captured by reference, so the AppContext must outlive the window.
  window->on_ok = [&ctx](const OptionsState& state) {
    SaveOptions(ctx.machine.registry, ctx.program_path, state, ctx.settings);
  };
  if (ctx.http) {
    // The unique_ptr moves to the caller, so the lambda keeps the raw object pointer; the lambda
    // is owned by that same object.
    TFormOptions* options = window.get();
    window->on_check_update = [&ctx, options] {
      // The window stays open during the check; when the updater starts, it
      // closes and the main window ends the program (message 1500).
      HWND main_window = GetWindow(options->hwnd(), GW_OWNER);
      CheckForUpdates(ctx, options->hwnd(), true, [options, main_window] {
        options->Close(IDCANCEL);
        // This value equals TCorvaneMainForm::kTerminateMessage.
        if (main_window) PostMessageW(main_window, kTerminateProgramMessage, 0, 0);
      });
    };
  }
  return window;
}

}  // namespace corvane::app
