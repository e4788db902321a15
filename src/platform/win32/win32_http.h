#pragma once

#include <string>

#include "platform/http.h"

namespace corvane::platform::win32 {

// HTTP GET over WinINet: no cache, no redirects (a redirect could lead from
// https to plain http), the system's proxy settings.
class Win32Http final : public Http {
 public:
  explicit Win32Http(std::wstring user_agent = L"Corvane") : agent_(std::move(user_agent)) {}

 protected:
  HttpResult Fetch(std::string_view url, const HttpSink& sink,
                   const HttpProgressHook& progress) override;

 private:
  std::wstring agent_;
};

}  // namespace corvane::platform::win32
