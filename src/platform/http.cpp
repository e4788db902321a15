#include "platform/http.h"

#include "core/text.h"

namespace corvane::platform {

std::string CheckHttpAddress(std::string_view url) {
  const std::string lower = core::LowerCase(url);
  for (char c : url) {
    if (static_cast<unsigned char>(c) <= ' ' || c == '\\')
      return "the address contains a space, a control character or a backslash";
  }
  size_t host_start;
  bool secure;
  if (lower.starts_with("https://")) {
    host_start = 8;
    secure = true;
  } else if (lower.starts_with("http://")) {
    host_start = 7;
    secure = false;
  } else {
    return "only https:// addresses can be fetched";
  }
  const size_t host_end = lower.find_first_of("/?#", host_start);
  std::string authority = lower.substr(host_start, host_end - host_start);
  // user@host would let "http://127.0.0.1@example.com" pass for local.
  if (authority.find('@') != std::string::npos) return "the address carries a user name";
  std::string host = authority;
  if (const size_t colon = host.rfind(':'); colon != std::string::npos) {
    const std::string port = host.substr(colon + 1);
    if (port.empty() || port.find_first_not_of("0123456789") != std::string::npos ||
        port.size() > 5)
      return "the address has a bad port";
    host.resize(colon);
  }
  if (host.empty()) return "the address names no server";
  if (!secure && host != "127.0.0.1" && host != "localhost")
    return "plain http:// is allowed only to this machine (127.0.0.1); use https://";
  return {};
}

HttpResult Http::Get(std::string_view url, const HttpSink& sink, const HttpProgressHook& progress) {
  if (!CheckHttpAddress(url).empty()) return HttpResult{HttpOutcome::Refused};
  HttpResult result = Fetch(url, sink, progress);
  if (result.ok() && result.announced && *result.announced != result.received)
    result.outcome = HttpOutcome::Incomplete;
  return result;
}

std::string HttpFailureText(const HttpResult& r) {
  switch (r.outcome) {
    case HttpOutcome::Ok:
      return {};
    case HttpOutcome::Refused:
      return "the address is not an https:// address";
    case HttpOutcome::Network:
      return "the server could not be reached or the connection broke (error " +
             std::to_string(r.error) + ")";
    case HttpOutcome::BadStatus:
      return "the server answered with status " + std::to_string(r.status_code);
    case HttpOutcome::Incomplete:
      return "the transfer is incomplete (" + std::to_string(r.received) + " of " +
             std::to_string(r.announced.value_or(0)) + " bytes)";
    case HttpOutcome::Cancelled:
      return "the download was cancelled";
    case HttpOutcome::SinkFailed:
      return "the downloaded data could not be written";
  }
  return "unknown failure";
}

}  // namespace corvane::platform
