#pragma once

#include <string_view>

#include "platform/machine.h"

namespace corvane::app {

// Opens a web address in the user's browser (see EnsureHttpHandler); when the
// shell cannot, starts the http handler's program maximised on the address.
void OpenUrl(platform::Machine& machine, std::string_view address);

// Shows a key in the Registry Editor: starts it when it is not running,
// collapses its tree and types the path into it.
void LocateInRegedit(std::string_view key_path);

}  // namespace corvane::app
