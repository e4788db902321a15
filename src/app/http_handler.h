#pragma once

#include <string>
#include <string_view>

#include "platform/machine.h"

namespace corvane::app {

inline constexpr std::string_view kHttpCommandKey = "http\\shell\\open\\command";

// Before a web address is opened, classes root "http\shell\open\command" must
// name a program. When its default value is empty, Internet Explorer's local
// server (found through the "InternetExplorer.Application" class id) is
// written there as "\"path\" -nohome" (backed up to "RepairBackup" first).
// Returns the handler command, "" when there is none. Nothing is written when
// Internet Explorer is not registered, or a handler is there.
std::string EnsureHttpHandler(platform::Machine& machine);

// The program of a handler command: the text up to and including ".EXE"
// (any case), without an opening quote; "" when there is no ".EXE".
std::string HandlerProgram(std::string_view handler);

}  // namespace corvane::app
