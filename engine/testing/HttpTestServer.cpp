#include "engine/testing/HttpTestServer.h"

#include <httplib.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace engine::testing {

struct HttpTestServer::Impl {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::map<std::string, Handler> handlers;
  std::vector<RecordedRequest> requests;
  bool stopping = false;

  void Serve(const httplib::Request& request, httplib::Response& response) {
    RecordedRequest record;
    record.method = request.method;
    record.body = request.body;
    record.contentType = request.get_header_value("Content-Type");
    std::string_view target = request.target;
    std::size_t question = target.find('?');
    record.path = request.path;
    if (question != std::string_view::npos) {
      // The raw query, decoded here so order and bytes are exactly what was sent.
      record.query = Url::ParseForm(target.substr(question + 1)).value_or(FormFields{{"<bad query>", ""}});
    }
    if (request.method == "POST" &&
        record.contentType.rfind("application/x-www-form-urlencoded", 0) == 0) {
      record.form = Url::ParseForm(request.body).value_or(FormFields{{"<bad form>", ""}});
    }

    Handler handler;
    {
      std::lock_guard lock(mutex);
      requests.push_back(record);
      if (auto it = handlers.find(record.path); it != handlers.end()) handler = it->second;
    }
    changed.notify_all();

    TestReply reply = handler ? handler(record) : TestReply{404, "not found", "text/plain", {}, {}};
    if (reply.delay.count() > 0) {
      std::unique_lock lock(mutex);
      changed.wait_for(lock, reply.delay, [&] { return stopping; });
    }
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) response.set_header(name, value);
    response.set_content(reply.body, reply.contentType);
  }
};

HttpTestServer::HttpTestServer() : impl_(std::make_unique<Impl>()) {
  Impl& impl = *impl_;
  auto serve = [&impl](const httplib::Request& request, httplib::Response& response) {
    impl.Serve(request, response);
  };
  impl.server.Get(".*", serve);
  impl.server.Post(".*", serve);
  impl.server.Put(".*", serve);
  impl.server.Delete(".*", serve);
  impl.port = impl.server.bind_to_any_port("127.0.0.1");
  if (impl.port <= 0) throw std::runtime_error("test server: cannot bind 127.0.0.1");
  impl.thread = std::thread([&impl] { impl.server.listen_after_bind(); });
  while (!impl.server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

HttpTestServer::~HttpTestServer() { Stop(); }

int HttpTestServer::Port() const { return impl_->port; }

std::string HttpTestServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }

void HttpTestServer::Handle(const std::string& path, Handler handler) {
  std::lock_guard lock(impl_->mutex);
  impl_->handlers[path] = std::move(handler);
}

void HttpTestServer::Reply(const std::string& path, TestReply reply) {
  Handle(path, [reply](const RecordedRequest&) { return reply; });
}

void HttpTestServer::Reply(const std::string& path, int status, std::string body) {
  TestReply reply;
  reply.status = status;
  reply.body = std::move(body);
  Reply(path, std::move(reply));
}

std::vector<RecordedRequest> HttpTestServer::Requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}

bool HttpTestServer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(impl_->mutex);
  return impl_->changed.wait_for(lock, timeout, [&] { return impl_->requests.size() >= count; });
}

void HttpTestServer::Stop() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  impl_->changed.notify_all();
  impl_->server.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

}  // namespace engine::testing
