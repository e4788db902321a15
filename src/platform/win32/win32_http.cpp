#include "platform/win32/win32_http.h"

#include "platform/win32/win.h"

#include <wininet.h>

#include <vector>

#include "core/text.h"
#include "platform/win32/handles.h"
#include "platform/win32/wide.h"

namespace corvane::platform::win32 {
namespace {

struct InternetTraits {
  using Type = HINTERNET;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) {
    CloseKeepingError([h] { InternetCloseHandle(h); });
  }
};
using UniqueInternet = UniqueHandle<InternetTraits>;

HttpResult Failed(HttpResult result, HttpOutcome outcome) {
  result.outcome = outcome;
  if (outcome == HttpOutcome::Network) result.error = GetLastError();
  return result;
}

// Content-Length as sent; nullopt when there is none.
std::optional<uint64_t> ContentLength(HINTERNET request) {
  wchar_t text[32] = {};
  DWORD size = sizeof(text);
  if (!HttpQueryInfoW(request, HTTP_QUERY_CONTENT_LENGTH, text, &size, nullptr))
    return std::nullopt;
  uint64_t value = 0;
  bool any = false;
  for (const wchar_t* p = text; *p; ++p) {
    if (*p < L'0' || *p > L'9') return std::nullopt;
    value = value * 10 + uint64_t(*p - L'0');
    any = true;
  }
  return any ? std::optional<uint64_t>(value) : std::nullopt;
}

}  // namespace

HttpResult Win32Http::Fetch(std::string_view url, const HttpSink& sink,
                            const HttpProgressHook& progress) {
  HttpResult result;
  UniqueInternet session(
      InternetOpenW(agent_.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  if (!session) return Failed(result, HttpOutcome::Network);
  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_AUTO_REDIRECT;
  if (core::LowerCase(url.substr(0, 8)) == "https://") flags |= INTERNET_FLAG_SECURE;
  const std::wstring wide_url = ToWide(url);
  UniqueInternet request(InternetOpenUrlW(session.get(), wide_url.c_str(), nullptr, 0, flags, 0));
  if (!request) return Failed(result, HttpOutcome::Network);

  DWORD status = 0, size = sizeof(status);
  if (!HttpQueryInfoW(request.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status,
                      &size, nullptr))
    return Failed(result, HttpOutcome::Network);
  result.status_code = static_cast<int>(status);
  if (status != 200) return Failed(result, HttpOutcome::BadStatus);
  result.announced = ContentLength(request.get());
  if (progress && !progress({0, result.announced})) return Failed(result, HttpOutcome::Cancelled);

  std::vector<uint8_t> buffer(16 * 1024);
  for (;;) {
    DWORD read = 0;
    if (!InternetReadFile(request.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &read))
      return Failed(result, HttpOutcome::Network);
    if (read == 0) break;
    if (!sink(std::span(buffer.data(), read))) return Failed(result, HttpOutcome::SinkFailed);
    result.received += read;
    if (progress && !progress({result.received, result.announced}))
      return Failed(result, HttpOutcome::Cancelled);
  }
  result.outcome = HttpOutcome::Ok;
  return result;
}

}  // namespace corvane::platform::win32
