#include "ui/message_box.h"

#include <string>

namespace corvane::ui {
namespace {
MessageHook& Hook() {
  static MessageHook hook;
  return hook;
}
}  // namespace

void SetMessageHook(MessageHook hook) {
  Hook() = std::move(hook);
}

int ShowMessage(HWND owner, std::wstring_view text, UINT type, std::wstring_view title) {
  if (Hook()) return Hook()(text, title, type);
  std::wstring t(text), c(title);
  return MessageBoxW(owner, t.c_str(), c.c_str(), type);
}

}  // namespace corvane::ui
