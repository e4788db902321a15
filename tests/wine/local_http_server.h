#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace corvane::wine_tests {

// A small web server on 127.0.0.1 for the update tests: it serves bodies
// from memory, one request per connection, on a thread of its own, and
// stops when the object goes or after `max_requests` requests.
class LocalHttpServer {
 public:
  explicit LocalHttpServer(int max_requests = 50);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  bool running() const { return port_ != 0; }
  uint16_t port() const { return port_; }
  // "http://127.0.0.1:<port>" + path.
  std::string Url(const std::string& path) const;

  // What the server has and how it misbehaves; set before the requests.
  void Serve(const std::string& path, std::string body);
  void AnnounceSize(bool announce) { announce_size_ = announce; }
  // Sends this many bytes of the path's body (with the full length
  // announced) and closes the connection.
  void CutAfter(const std::string& path, size_t bytes);

  // Called on the server's thread as each request arrives, before the answer.
  void OnRequest(std::function<void()> hook) {
    std::lock_guard lock(mutex_);
    on_request_ = std::move(hook);
  }

  std::vector<std::string> requests();  // the paths asked for

 private:
  void Loop();
  void Answer(uintptr_t connection);

  uintptr_t listener_;
  uint16_t port_ = 0;
  int max_requests_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> announce_size_{true};
  std::mutex mutex_;
  std::map<std::string, std::string> bodies_;
  std::map<std::string, size_t> cut_after_;
  std::vector<std::string> requests_;
  std::function<void()> on_request_;
  std::thread thread_;
};

}  // namespace corvane::wine_tests
