#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/net/Http.h"

namespace engine {

// One HTTP/1.1 request and its reply over a connection of its own (plain or TLS), driven on
// non-blocking sockets so that one deadline covers the whole exchange (look-up, connect,
// handshake, headers and body) however the bytes trickle, and a cancel signal ends it at once.
// The reply is bounded: header block by count and bytes, body by Http::kMaxReplyBytes.
// Blocking; runs on a worker thread.
class HttpExchange {
 public:
  struct Request {
    std::string method;  // "GET" or "POST"
    std::string origin;  // "http://host[:port]" or "https://host[:port]"
    std::string target;  // path and query, already encoded
    std::string body;
    std::string contentType;  // sent with a body
    HttpTimeouts timeouts;
    std::string trustedCertificates;  // PEM file; empty: the system's authorities
  };

  struct Reply {
    // isError unless a whole 2xx reply arrived; the body of another status is still in text.
    HttpResult result;
    // Names in lower case, in arrival order.
    std::vector<std::pair<std::string, std::string>> headers;
    const std::string* Header(std::string_view lowerCaseName) const;
  };

  // cancelFd: a descriptor that turns readable when every exchange must stop (or -1).
  static Reply Run(const Request& request, int cancelFd);
};

}  // namespace engine
