#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/codec/Url.h"

namespace engine {

// What a request ended with. isError: transport failure, timeout, an over-long reply, or a
// status of 400 and above (the body of such a reply is still in text).
struct HttpResult {
  bool isError = true;
  int status = 0;      // 0 when no reply arrived
  std::string text;    // the reply body
  std::string error;   // why it failed, for a log line; empty on success
};

struct HttpTimeouts {
  std::chrono::milliseconds connect{10000};
  std::chrono::milliseconds read{15000};    // longest silence while sending or receiving
  std::chrono::milliseconds total{30000};   // whole request, however the bytes trickle in
};

namespace detail {
struct HttpCall;
}

// A request in flight. The work runs on its own thread; the result arrives in the frame loop
// (on the main thread, before routines resume), and only then does IsDone turn true. Copies
// share one request. A routine waits for it with co_await, then reads the result:
//   HttpRequest reply = Http::PostForm("/QV/Check_Block_01.php", {{"uniqueID", id}});
//   co_await reply;
//   if (!reply.isError() && Trim(reply.text()) == "1") ...
class HttpRequest {
 public:
  HttpRequest() = default;
  bool IsDone() const;
  // For co_await in routines.
  bool IsReady() const { return IsDone(); }
  // Valid once IsDone; before that, an error result without status.
  const HttpResult& Result() const;
  bool isError() const { return Result().isError; }
  const std::string& text() const { return Result().text; }

 private:
  friend class Http;
  explicit HttpRequest(std::shared_ptr<detail::HttpCall> call) : call_(std::move(call)) {}
  std::shared_ptr<detail::HttpCall> call_;
};

// GET and form POST. Paths are relative to a base address (scheme, host, optional port and
// path prefix); the game server's base comes from the settings. No retries, no redirects.
// Requests may overlap; each gets its own connection. Settings of the client (timeouts, trusted
// certificates) and the worker threads belong to the current engine, which waits for the
// workers when it goes. Call from the main thread.
class Http {
 public:
  static constexpr std::size_t kMaxReplyBytes = 16u << 20;

  // To the game server (Settings::GameServerUrl), which must be HTTPS unless it is a loopback
  // address (the local qv-server). Query fields are URL-encoded and appended.
  // The Date header of a successful game-server reply sets the NetworkClock.
  static HttpRequest Get(std::string_view path, const FormFields& query = {});
  // application/x-www-form-urlencoded body of the fields, in order.
  static HttpRequest PostForm(std::string_view path, const FormFields& fields);
  // The same against another base address (the offer wall); its replies never set the clock.
  static HttpRequest GetFrom(std::string_view baseUrl, std::string_view path, const FormFields& query = {});
  static HttpRequest PostFormTo(std::string_view baseUrl, std::string_view path, const FormFields& fields);

  // HTTPS checks the server's certificate and host name against the system's authorities, or
  // against the authorities in this PEM file when one is set (a self-hosted server, tests).
  static void SetTrustedCertificates(std::string pemFile);
  static void SetTimeouts(const HttpTimeouts& timeouts);
  static HttpTimeouts Timeouts();

  // Requests started whose result has not reached the main thread yet.
  static int Pending();
};

}  // namespace engine
