/*
 * Connects the update check to the program's windows and messages. CheckForUpdates fills
 * UpdateCheckHooks with closures that show and close the always-on-top note, ask and inform
 * through message boxes, and start a program through the shell, then passes them to
 * RunUpdateCheck. The closures capture locals by reference, so they are valid only during that
 * call. CheckForUpdatesAtStartUp runs the check without an owner or interaction and reports
 * whether terminate was called.
 */
#include "main/live_update.h"

#include <shellapi.h>

#include "app/gui/palette.h"
#include "app/settings.h"
#include "core/wide.h"
#include "ui/layout.h"
#include "ui/message_box.h"

namespace corvane::app {

bool TShowLiveUpdateForm::Create(HWND main_window) {
  if (!CreateForm(main_window, 360, 110, core::ToWide(kLiveUpdateCaption), 5, 28, kWhite))
    return false;
  // The note is raised above other windows without being moved, resized or activated.
  SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  title_panel_.Create(hwnd(), ui::R(0, 0, 360, 28), kNavyLight);
  title_panel_.set_drags_window(true);
  title_.Create(title_panel_.hwnd(), ui::R(12, 0, 300, 28), core::ToWide(kLiveUpdateCaption),
                ui::UiFont(9, true), kWhite, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  text_.Create(hwnd(), ui::R(12, 44, 336, 40), core::ToWide(kLiveUpdateText), ui::UiFont(9), kText,
               DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  text_.set_name(L"LiveUpdateText");
  return true;
}

UpdateCheckEnd CheckForUpdates(AppContext& ctx, HWND owner, bool interactive,
                               const std::function<void()>& terminate) {
  platform::Http* http = ctx.http;
  // Without an HTTP client the check is not attempted at all.
  if (!http) return UpdateCheckEnd::NotReached;
  // live owns the note: close_live_update, or the function's return, destroys it through the
  // destructor's Destroy.
  std::unique_ptr<TShowLiveUpdateForm> live;
  UpdateCheckHooks hooks;
  hooks.show_live_update = [&] {
    live = std::make_unique<TShowLiveUpdateForm>();
    // If Create fails nothing is shown, and the object lingers until it is reset or the function
    // returns.
    if (!live->Create(owner)) return;
    ShowWindow(live->hwnd(), SW_SHOWNOACTIVATE);
    // The note is painted at once rather than waiting for a later WM_PAINT.
    RedrawWindow(live->hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  };
  hooks.close_live_update = [&] { live.reset(); };
  hooks.ask_yes_no = [&](const std::string& text) {
    return ui::ShowMessage(owner, core::ToWide(text), MB_YESNO | MB_ICONINFORMATION) == IDYES;
  };
  hooks.inform = [&](const std::string& text) {
    ui::ShowMessage(owner, core::ToWide(text), MB_OK | MB_ICONINFORMATION);
  };
  hooks.open_program = [](const std::string& path) {
    const std::wstring file = core::ToWide(path);
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteW returns a value above 32 on success.
    return result > 32;
  };
  hooks.terminate = terminate;
  return RunUpdateCheck(interactive, *http, ctx.machine.files,
                        ctx.machine.system.ProgramDirectory(), ctx.config, kInstalledVersion,
                        hooks);
}

bool CheckForUpdatesAtStartUp(AppContext& ctx) {
  if (!ctx.settings.check_update) return false;
  bool end = false;
  // terminate only sets a flag here, so the caller decides whether to end the program.
  CheckForUpdates(ctx, nullptr, false, [&end] { end = true; });
  return end;
}

}  // namespace corvane::app
