#pragma once

#include <functional>
#include <memory>

#include "app/gui/app_context.h"
#include "app/update_check.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/panel.h"

namespace corvane::app {

// The always-on-top note shown while the interactive check asks the server.
class TShowLiveUpdateForm : public ui::Form {
 public:
  ~TShowLiveUpdateForm() override { Destroy(); }
  bool Create(HWND main_window);
  std::wstring text() const { return text_.text(); }

 protected:
  // The note goes when the check ends, not at a key.
  void OnEscapeKey() override {}

 private:
  ui::Panel title_panel_;
  ui::Label title_;
  ui::Label text_;
};

// The update check with the program's windows and messages. terminate ends
// the program once the updater has been started.
UpdateCheckEnd CheckForUpdates(AppContext& ctx, HWND owner, bool interactive,
                               const std::function<void()>& terminate);

// The silent check at start-up, when the "CheckUpdate" setting is on. True
// when the updater was started and the program must end instead of opening
// its main window.
bool CheckForUpdatesAtStartUp(AppContext& ctx);

}  // namespace corvane::app
