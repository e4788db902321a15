#include "wine/local_http_server.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>

namespace corvane::wine_tests {
namespace {

// Winsock for the life of the process.
bool StartWinsock() {
  // A function-local static is set up once, even when servers are built from several threads.
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return started;
}

// send may take only part of the buffer, so the loop advances by what was sent. On an error or a
// closed peer it gives up without reporting.
void SendAll(SOCKET s, const char* data, size_t size) {
  while (size > 0) {
    const int sent = send(s, data, static_cast<int>(size), 0);
    if (sent <= 0) return;
    data += sent;
    size -= static_cast<size_t>(sent);
  }
}

}  // namespace

LocalHttpServer::LocalHttpServer(int max_requests)
    : listener_(INVALID_SOCKET), max_requests_(max_requests) {
  // On any failure below, port_ stays 0, so running() reports false and no thread is started.
  if (!StartWinsock()) return;
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;  // any free port
  // Port 0 lets the system choose, and getsockname reads the chosen port back into address.
  int length = sizeof(address);
  if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(s, 8) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    closesocket(s);
    return;
  }
  listener_ = s;
  port_ = ntohs(address.sin_port);
  // The thread starts only after listener_ and port_ are set, because Loop reads listener_.
  thread_ = std::thread([this] { Loop(); });
}

LocalHttpServer::~LocalHttpServer() {
  // Loop looks at stop_ at least every 50 ms, so the join waits about that long, plus any answer
  // in progress.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (listener_ != INVALID_SOCKET) closesocket(static_cast<SOCKET>(listener_));
}

std::string LocalHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalHttpServer::Serve(const std::string& path, std::string body) {
  std::lock_guard lock(mutex_);
  bodies_[path] = std::move(body);
}

void LocalHttpServer::CutAfter(const std::string& path, size_t bytes) {
  std::lock_guard lock(mutex_);
  cut_after_[path] = bytes;
}

std::vector<std::string> LocalHttpServer::requests() {
  std::lock_guard lock(mutex_);
  return requests_;
}

void LocalHttpServer::Loop() {
  const SOCKET listener = static_cast<SOCKET>(listener_);
  // Only accepted connections count toward max_requests_; select timeouts and failed accepts do
  // not.
  for (int served = 0; served < max_requests_ && !stop_;) {
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(listener, &ready);
    timeval wait{0, 50 * 1000};  // looks at the stop flag every 50 ms
    if (select(0, &ready, nullptr, nullptr, &wait) <= 0) continue;
    SOCKET connection = accept(listener, nullptr, nullptr);
    if (connection == INVALID_SOCKET) continue;
    Answer(connection);
    closesocket(connection);
    ++served;
  }
}

void LocalHttpServer::Answer(uintptr_t socket_handle) {
  const SOCKET s = static_cast<SOCKET>(socket_handle);
  std::string request;
  char buffer[2048];
  // Reads until the blank line that ends the headers, or until 16 KiB. Any request body is
  // ignored.
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
    const int n = recv(s, buffer, sizeof(buffer), 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<size_t>(n));
  }
  // "GET /path HTTP/1.1"
  const size_t start = request.find(' ');
  const size_t end = request.find(' ', start + 1);
  // For "GET /a.bin HTTP/1.1", start is 3 and end is 10, so substr(4, 6) gives "/a.bin". With no
  // first space the path is empty.
  std::string path = start == std::string::npos ? "" : request.substr(start + 1, end - start - 1);
  std::optional<std::string> body;
  std::optional<size_t> cut;
  std::function<void()> hook;
  {
    std::lock_guard lock(mutex_);
    // The hook is copied under the lock and called outside it, so it can call Serve or CutAfter
    // without deadlocking.
    hook = on_request_;
  }
  if (hook) hook();
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(path);
    if (auto it = bodies_.find(path); it != bodies_.end()) body = it->second;
    if (auto it = cut_after_.find(path); it != cut_after_.end()) cut = it->second;
  }
  std::string head;
  // An unknown path still answers, with an empty 404, and is still logged.
  if (!body) {
    head = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    SendAll(s, head.data(), head.size());
    return;
  }
  head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n";
  // Without Content-Length, the client can find the end only when the connection closes.
  if (announce_size_) head += "Content-Length: " + std::to_string(body->size()) + "\r\n";
  head += "\r\n";
  SendAll(s, head.data(), head.size());
  // For a 100-byte body cut after 40, the head announces 100 bytes and only 40 follow.
  const size_t send_size = cut ? std::min(*cut, body->size()) : body->size();
  SendAll(s, body->data(), send_size);
  // Ending the send side marks the end of the answer before the caller closes the socket.
  shutdown(s, SD_SEND);
}

}  // namespace corvane::wine_tests
