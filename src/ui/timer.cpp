#include "ui/timer.h"

#include <map>

namespace corvane::ui {
namespace {
std::map<UINT_PTR, Timer*>& Running() {
  static std::map<UINT_PTR, Timer*> timers;
  return timers;
}
}  // namespace

void Timer::SetEnabled(bool enabled) {
  if (enabled == (id_ != 0)) return;
  if (enabled) {
    id_ = SetTimer(nullptr, 0, interval_, &Timer::Proc);
    if (id_) Running()[id_] = this;
  } else {
    KillTimer(nullptr, id_);
    Running().erase(id_);
    id_ = 0;
  }
}

void CALLBACK Timer::Proc(HWND, UINT, UINT_PTR id, DWORD) {
  auto it = Running().find(id);
  if (it != Running().end()) it->second->Fire();
}

}  // namespace corvane::ui
