#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/codec/Url.h"
#include "engine/net/HttpRequest.h"

namespace engine {

struct HttpTimeouts {
  std::chrono::milliseconds connect{10000};
  std::chrono::milliseconds read{15000};   // longest silence while sending or receiving
  std::chrono::milliseconds total{30000};  // whole exchange, connect to last byte, however it trickles
};

// GET and form POST. Paths are relative to a base address (scheme, host, optional port and
// path prefix); the game server's base comes from the settings. No retries, no redirects.
// Requests may overlap; each gets its own connection. Settings of the client (timeouts, trusted
// certificates) and the worker threads belong to the current engine. When the engine goes, the
// requests in flight are cancelled at once, whatever the server does, and read as failed.
// A failed request logs one warning with its status or cause. Call from the main thread.
class Http {
 public:
  // Bounds of a reply: body bytes, and the header block's lines and bytes.
  static constexpr std::size_t kMaxReplyBytes = 16u << 20;
  static constexpr std::size_t kMaxHeaderCount = 100;
  static constexpr std::size_t kMaxHeaderBytes = 64u << 10;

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
