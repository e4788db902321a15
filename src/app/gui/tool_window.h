#pragma once

#include <memory>

#include "ui/window.h"

namespace corvane::app {

struct AppContext;

// The one contract every tool window keeps with the main window: it is
// created into a host panel and fills it; it is destroyed when the page
// changes. A tool that can scan on request (the registry cleaner) says so.
class ToolWindow : public ui::Window {
 public:
  // Creates the window as a child filling host (a page's panel).
  virtual bool CreateIn(HWND host) = 0;
  // Starts the tool's scan ("Scan Now" on the home page, scheduled jobs).
  virtual void StartScan() {}
  // True while a long loop of the tool runs on the window thread (it pumps
  // messages): the window must not be destroyed under it. RequestStop asks
  // the loop to end soon (Abort, Cancel).
  virtual bool Busy() const { return false; }
  virtual void RequestStop() {}
};

using ToolFactory = std::unique_ptr<ToolWindow> (*)(AppContext& ctx);

}  // namespace corvane::app
