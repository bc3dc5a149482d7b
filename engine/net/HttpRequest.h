#pragma once

#include <memory>
#include <string>
#include <utility>

namespace engine {

// What a request ended with. Only a whole reply with a 2xx status is a success; isError covers
// transport failures, timeouts, cancelling, replies past their bounds or malformed, and every
// other status (the body of such a reply is still in text).
struct HttpResult {
  bool isError = true;
  int status = 0;     // 0 when no reply arrived
  std::string text;   // the reply body
  std::string error;  // why it failed, for a log line; empty on success
};

namespace detail {
struct HttpCall;
}

// A request in flight. The work runs on its own thread; the result arrives in the frame loop
// (on the main thread, before routines resume), and only then does IsDone turn true (or when
// the engine goes, with a "cancelled" error). Copies share one request. A routine waits for it
// with co_await, then reads the result (Http starts requests):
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

}  // namespace engine
