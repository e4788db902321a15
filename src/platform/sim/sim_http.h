#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/http.h"

namespace corvane::platform::sim {

// A web server that serves a host folder: the path of an address (after the
// server name, without query) names a file below the folder, whatever the
// server. A missing file answers 404. The body is handed over in pieces of
// chunk_size bytes, so progress and cancel can be seen.
class SimHttp final : public Http {
 public:
  explicit SimHttp(std::filesystem::path root) : root_(std::move(root)) {}

  // Failure switches.
  void SetDown(bool down = true) { down_ = down; }  // no server answers
  // The connection breaks after this many bytes of a body (nullopt: never).
  void CutAfter(std::optional<uint64_t> bytes) { cut_after_ = bytes; }
  // The server sends no Content-Length.
  void AnnounceSize(bool announce) { announce_size_ = announce; }
  void SetChunkSize(size_t bytes) { chunk_size_ = bytes ? bytes : 1; }

  // Every address asked for (refused ones are never asked).
  const std::vector<std::string>& requests() const { return requests_; }

 protected:
  HttpResult Fetch(std::string_view url, const HttpSink& sink,
                   const HttpProgressHook& progress) override;

 private:
  std::filesystem::path root_;
  bool down_ = false;
  std::optional<uint64_t> cut_after_;
  bool announce_size_ = true;
  size_t chunk_size_ = 4096;
  std::vector<std::string> requests_;
};

}  // namespace corvane::platform::sim
