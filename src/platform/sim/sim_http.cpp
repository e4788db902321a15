/*
 * Serves a host folder as a simulated web server. Fetch records the address, maps its path below
 * root_, and reads the whole file. It then feeds the body to the sink in chunk_size_ pieces,
 * calling the progress hook before the first piece and after each one. The switches set on the
 * class decide where the exchange stops: down_ stops it before any file is touched, and cut_after_
 * stops it partway through the body. A false answer from the sink or the hook ends it at once.
 */
#include "platform/sim/sim_http.h"

#include <fstream>
#include <iterator>

namespace corvane::platform::sim {
namespace {

// Network error codes WinINet gives for the same situations.
constexpr uint32_t kCannotConnect = 12029;
constexpr uint32_t kConnectionReset = 12031;

// "/update/Update.ini" of "https://host:port/update/Update.ini?x".
std::string UrlPath(std::string_view url) {
  size_t start = url.find("://");
  start = start == std::string_view::npos ? 0 : start + 3;
  const size_t slash = url.find('/', start);
  if (slash == std::string_view::npos) return "/";
  std::string path(url.substr(slash));
  if (const size_t q = path.find_first_of("?#"); q != std::string::npos) path.resize(q);
  return path;
}

}  // namespace

HttpResult SimHttp::Fetch(std::string_view url, const HttpSink& sink,
                          const HttpProgressHook& progress) {
  // Recorded before the down check, so even an unanswered request shows up in requests().
  requests_.emplace_back(url);
  HttpResult result;
  if (down_) {
    result.outcome = HttpOutcome::Network;
    result.error = kCannotConnect;
    return result;
  }
  std::filesystem::path file = root_;
  // A bare "/" has no parts, which leaves file at root_ itself; that fails the regular-file test
  // below and answers 404.
  for (const auto& part : std::filesystem::path(UrlPath(url)).relative_path()) {
    // The server never leaves its folder.
    if (part == ".." || part == ".") {
      result.outcome = HttpOutcome::BadStatus;
      result.status_code = 404;
      return result;
    }
    file /= part;
  }
  std::ifstream in(file, std::ios::binary);
  if (!std::filesystem::is_regular_file(file) || !in) {
    result.outcome = HttpOutcome::BadStatus;
    result.status_code = 404;
    return result;
  }
  const std::vector<uint8_t> body((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  result.status_code = 200;
  if (announce_size_) result.announced = body.size();
  if (progress && !progress({0, result.announced})) {
    result.outcome = HttpOutcome::Cancelled;
    return result;
  }
  // Example: a 10000-byte body cut after 5000 with 4096-byte chunks is sent as 4096 then 904
  // bytes, and the check after the loop turns the short body into a reset connection.
  const uint64_t limit = cut_after_ ? std::min<uint64_t>(*cut_after_, body.size()) : body.size();
  while (result.received < limit) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(chunk_size_, limit - result.received));
    if (!sink(std::span(body.data() + result.received, n))) {
      result.outcome = HttpOutcome::SinkFailed;
      return result;
    }
    result.received += n;
    if (progress && !progress({result.received, result.announced})) {
      result.outcome = HttpOutcome::Cancelled;
      return result;
    }
  }
  if (result.received < body.size()) {
    result.outcome = HttpOutcome::Network;
    result.error = kConnectionReset;
    return result;
  }
  result.outcome = HttpOutcome::Ok;
  return result;
}

}  // namespace corvane::platform::sim
