#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/codec/Url.h"

namespace engine {

// One request as the server saw it.
struct RecordedRequest {
  std::string method;
  std::string path;  // without the query
  FormFields query;  // decoded, in order
  FormFields form;   // decoded form body fields, in order (POST)
  std::string body;  // raw body bytes
  std::string contentType;
};

struct TestReply {
  int status = 200;
  std::string body;
  std::string contentType = "text/plain; charset=utf-8";
  std::vector<std::pair<std::string, std::string>> headers;
  // The reply waits this long before it goes out (for timeout and overlap tests).
  std::chrono::milliseconds delay{0};
};

// A local HTTP server on 127.0.0.1 with a free port, serving on its own threads. Tests set a
// handler or a fixed reply per path; other paths get 404. Every request is recorded before its
// handler runs. With Https, it serves TLS with a fresh self-signed certificate for 127.0.0.1.
class HttpTestServer {
 public:
  using Handler = std::function<TestReply(const RecordedRequest&)>;
  enum class Scheme { Http, Https };

  explicit HttpTestServer(Scheme scheme = Scheme::Http);
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  int Port() const;
  // "http://127.0.0.1:<port>" (or https)
  std::string BaseUrl() const;
  // PEM file of the self-signed certificate (Https only), for a client to trust.
  std::string CertificateFile() const;

  // Handlers run on a server thread.
  void Handle(const std::string& path, Handler handler);
  // Answers every path without a handler of its own (404 otherwise).
  void HandleOthers(Handler handler);
  void Reply(const std::string& path, TestReply reply);
  void Reply(const std::string& path, int status, std::string body);

  std::vector<RecordedRequest> Requests() const;
  // Waits until at least count requests arrived; false on timeout.
  bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;
  // Stops listening: later requests fail in transport.
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
