#pragma once

#include "platform/win32/win.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::ui {

// Asks for one line of text: a small modal form with the title, the prompt,
// an edit field and OK and Cancel. nullopt when cancelled.
std::optional<std::wstring> InputBox(HWND owner, std::wstring_view title, std::wstring_view prompt);

// Tests answer input boxes instead of a user: while set, the hook gets each
// title and prompt, and its answer is the box's.
using InputHook =
    std::function<std::optional<std::wstring>(std::wstring_view title, std::wstring_view prompt)>;
void SetInputHook(InputHook hook);

}  // namespace corvane::ui
