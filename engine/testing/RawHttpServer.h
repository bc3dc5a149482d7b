#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One piece of a raw reply: bytes sent `times` times in a row, then a pause (after each time
// when pauseEach, else once after all of them).
struct RawStep {
  std::string bytes;
  std::size_t times = 1;
  std::chrono::milliseconds pause{0};
  bool pauseEach = false;
};

// A bare TCP server on 127.0.0.1 that plays a hostile server: it reads each request (head and
// Content-Length body), then sends the steps of its script byte for byte, whatever the client
// asked, and closes. A client that hangs up or the server going away ends the script at once.
class RawHttpServer {
 public:
  RawHttpServer();
  ~RawHttpServer();
  RawHttpServer(const RawHttpServer&) = delete;
  RawHttpServer& operator=(const RawHttpServer&) = delete;

  int Port() const;
  std::string BaseUrl() const;  // "http://127.0.0.1:<port>"

  // The reply for every later connection.
  void Script(std::vector<RawStep> steps);
  // Request lines ("POST /path HTTP/1.1") of the requests read so far.
  std::vector<std::string> RequestLines() const;
  bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
