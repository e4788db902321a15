#pragma once

#include <memory>

#include "ui/layout.h"
#include "ui/long_operation.h"
#include "ui/window.h"

namespace corvane::app {

struct AppContext;

// The one contract every tool window keeps with the main window: it is
// created into a host panel and fills it; it is destroyed when the page
// changes. A tool that can scan on request (the registry cleaner) says so.
class ToolWindow : public ui::Window {
 public:
  ToolWindow() = default;
  // A long operation that a close asks to stop by writing stop_value into
  // the scan state (see ui::LongOperation).
  ToolWindow(core::ScanState& state, uint8_t stop_value) : operation_(state, stop_value) {}

  // Creates the window as a child filling host (a page's panel).
  virtual bool CreateIn(HWND host) = 0;
  // Starts the tool's scan ("Scan Now" on the home page, scheduled jobs).
  virtual void StartScan() {}
  // True while a long loop of the tool runs on the window thread (it pumps
  // messages): the window must not be destroyed under it. RequestStop asks
  // the loop to end soon (Abort, Cancel). Both default to the window's long
  // operation.
  virtual bool Busy() const { return operation_.busy(); }
  virtual void RequestStop() { operation_.RequestStop(); }

 protected:
  // The prologue of CreateIn: the tool's page, `width` x `height` design
  // pixels, a child of host, named `name` for the tests.
  bool CreatePage(HWND host, int width, int height, const wchar_t* name,
                  const wchar_t* caption = L"") {
    if (!Create(host, ui::R(0, 0, width, height), WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                WS_EX_CONTROLPARENT, caption))
      return false;
    set_name(name);
    return true;
  }
  // The main window this tool window lives in (owner of its messages).
  HWND MainWindow() const { return GetAncestor(hwnd(), GA_ROOT); }

  // The tool's long work runs here (see ui::LongOperation).
  ui::LongOperation operation_;
};

using ToolFactory = std::unique_ptr<ToolWindow> (*)(AppContext& ctx);

}  // namespace corvane::app
