#include "ui/time_picker.h"

#include <commctrl.h>

namespace corvane::ui {

bool TimePicker::Create(HWND parent, const RECT& design) {
  if (!CreateControl(parent, design, DATETIMEPICK_CLASSW,
                     WS_VISIBLE | WS_TABSTOP | DTS_TIMEFORMAT | DTS_UPDOWN)) {
    return false;
  }
  // Hours and minutes only: the schedule has no seconds.
  SendMessageW(hwnd(), DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(L"HH':'mm"));
  return true;
}

SYSTEMTIME TimePicker::Get() const {
  SYSTEMTIME t{};
  if (hwnd()) SendMessageW(hwnd(), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t));
  return t;
}

int TimePicker::hour() const {
  return Get().wHour;
}

int TimePicker::minute() const {
  return Get().wMinute;
}

void TimePicker::SetTime(int hour, int minute) {
  if (!hwnd()) return;
  SYSTEMTIME t;
  GetLocalTime(&t);
  t.wHour = static_cast<WORD>(hour);
  t.wMinute = static_cast<WORD>(minute);
  t.wSecond = 0;
  t.wMilliseconds = 0;
  SendMessageW(hwnd(), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&t));
}

bool TimePicker::OnReflected(UINT msg, WPARAM, LPARAM lp, LRESULT* result) {
  if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lp)->code == DTN_DATETIMECHANGE) {
    const auto* change = reinterpret_cast<NMDATETIMECHANGE*>(lp);
    if (change->dwFlags == GDT_VALID && on_change) {
      on_change(change->st.wHour, change->st.wMinute);
    }
    *result = 0;
    return true;
  }
  return false;
}

}  // namespace corvane::ui
