#pragma once

#include "platform/win32/win.h"

#include <functional>
#include <string_view>

namespace corvane::ui {

// Every message of the program goes through here, titled "Corvane" unless a
// window has its own title ("Optimizer"). Returns MessageBox's answer.
int ShowMessage(HWND owner, std::wstring_view text, UINT type = MB_OK | MB_ICONINFORMATION,
                std::wstring_view title = L"Corvane");

// Tests answer messages instead of a user: while set, the hook gets each
// message and its return value is the answer.
using MessageHook = std::function<int(std::wstring_view text, std::wstring_view title, UINT type)>;
void SetMessageHook(MessageHook hook);

}  // namespace corvane::ui
