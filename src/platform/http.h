#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace corvane::platform {

// How a GET ended.
enum class HttpOutcome {
  Ok,          // the whole body arrived
  Refused,     // the address is not one we may fetch (see CheckHttpAddress)
  Network,     // no connection, or the connection broke
  BadStatus,   // the server answered, but not with 200
  Incomplete,  // fewer (or more) bytes arrived than the server announced
  Cancelled,   // the progress callback asked to stop
  SinkFailed,  // the receiver of the body could not keep it
};

struct HttpResult {
  HttpOutcome outcome = HttpOutcome::Network;
  int status_code = 0;  // the HTTP status when one was received
  uint32_t error = 0;   // the system error code of a network failure
  uint64_t received = 0;
  std::optional<uint64_t> announced;  // Content-Length, when the server sent one
  bool ok() const { return outcome == HttpOutcome::Ok; }
};

// One line of text saying why a GET did not succeed ("" when it did).
std::string HttpFailureText(const HttpResult& result);

struct HttpProgress {
  uint64_t received = 0;
  std::optional<uint64_t> announced;
};

// Receives the body piece by piece; false stops the transfer (SinkFailed).
using HttpSink = std::function<bool(std::span<const uint8_t>)>;
// Called when the transfer starts and after every piece; false cancels it.
using HttpProgressHook = std::function<bool(const HttpProgress&)>;

// "" when the address may be fetched, else why not: HTTPS for everything,
// plain HTTP only to this machine (127.0.0.1 or localhost), whose server
// cannot be spoofed from outside.
std::string CheckHttpAddress(std::string_view url);

// HTTP GET with progress. The public Get enforces the address rule and the
// announced length, so every backend behaves alike there.
class Http {
 public:
  Http() = default;
  Http(const Http&) = delete;
  Http& operator=(const Http&) = delete;
  virtual ~Http() = default;

  HttpResult Get(std::string_view url, const HttpSink& sink, const HttpProgressHook& progress);

 protected:
  // The transfer itself; the address was checked already.
  virtual HttpResult Fetch(std::string_view url, const HttpSink& sink,
                           const HttpProgressHook& progress) = 0;
};

}  // namespace corvane::platform
