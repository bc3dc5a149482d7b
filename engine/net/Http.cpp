#include "engine/net/Http.h"

#include <httplib.h>

#include <arpa/inet.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/log/Log.h"
#include "engine/platform/NetworkClock.h"
#include "engine/scene/Engine.h"
#include "engine/storage/Settings.h"

namespace engine {

namespace detail {
struct HttpCall {
  HttpResult result;
  bool done = false;
};
}  // namespace detail

namespace {

using Clock = std::chrono::steady_clock;

struct Job {
  std::string method;
  std::string schemeHostPort;
  std::string target;
  std::string body;
  HttpTimeouts timeouts;
  std::string trustedCertificates;
  bool feedsClock = false;  // only the game server's replies set the trusted clock
  std::string setupError;   // set when the request cannot even start
};

struct Outcome {
  HttpResult result;
  std::optional<NetworkClock::TimePoint> serverDate;
};

// The client's per-engine state. Going with the engine, it waits for its worker threads; their
// results then fall into the closed main-thread queue and are dropped.
class HttpService {
 public:
  explicit HttpService(Engine& engine) : queue_(engine.MainQueue()) {
    // A peer that closes mid-write must give an error, not end the game with SIGPIPE.
    struct sigaction current {};
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) std::signal(SIGPIPE, SIG_IGN);
  }
  ~HttpService() {
    std::vector<Worker> workers;
    {
      std::lock_guard lock(mutex_);
      workers.swap(workers_);
    }
    for (auto& worker : workers) worker.thread.join();
  }
  HttpService(const HttpService&) = delete;
  HttpService& operator=(const HttpService&) = delete;

  std::shared_ptr<detail::HttpCall> Start(Job job);

  HttpTimeouts timeouts;
  std::string trustedCertificates;
  int pending = 0;

 private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished;
  };

  void ReapFinished() {
    for (auto it = workers_.begin(); it != workers_.end();) {
      if (it->finished->load()) {
        it->thread.join();
        it = workers_.erase(it);
      } else {
        ++it;
      }
    }
  }

  std::shared_ptr<MainThreadQueue> queue_;
  std::mutex mutex_;
  std::vector<Worker> workers_;
};

const HttpResult& NotDone() {
  static const HttpResult result{true, 0, "", "request not finished"};
  return result;
}

// Characters that may not stand raw in a request target are escaped; the rest (including "%",
// so callers may pass encoded paths) is kept.
std::string EscapePath(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : path) {
    auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c >= 0x7F || std::string_view("\"<>\\^`{|}#").find(ch) != std::string_view::npos) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

Job MakeJob(std::string method, std::string_view baseUrl, std::string_view path, const FormFields& query,
            std::string body) {
  Job job;
  job.method = std::move(method);
  job.body = std::move(body);

  std::size_t schemeEnd = baseUrl.find("://");
  std::string_view scheme = schemeEnd == std::string_view::npos ? "" : baseUrl.substr(0, schemeEnd);
  if (scheme != "http" && scheme != "https") {
    job.setupError = "base address must start with http:// or https://";
    return job;
  }
  std::size_t hostStart = schemeEnd + 3;
  std::size_t pathStart = baseUrl.find('/', hostStart);
  if (pathStart == std::string_view::npos) pathStart = baseUrl.size();
  if (pathStart == hostStart) {
    job.setupError = "base address has no host";
    return job;
  }
  job.schemeHostPort = std::string(baseUrl.substr(0, pathStart));

  std::string prefix(baseUrl.substr(pathStart));
  while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
  std::string target = prefix;
  if (path.empty() || path.front() != '/') target += '/';
  target += EscapePath(path);
  if (!query.empty()) {
    target += target.find('?') == std::string::npos ? '?' : '&';
    target += Url::EncodeForm(query);
  }
  job.target = std::move(target);
  return job;
}

// Plain HTTP shows every form to the network: only a game server on this machine goes without TLS.
bool IsPlainRemote(std::string_view schemeHostPort) {
  constexpr std::string_view kPlain = "http://";
  if (schemeHostPort.substr(0, kPlain.size()) != kPlain) return false;
  std::string_view host = schemeHostPort.substr(kPlain.size());
  if (host.find('@') != std::string_view::npos) return true;
  if (host.substr(0, 5) == "[::1]") return host.size() > 5 && host[5] != ':';
  host = host.substr(0, host.find(':'));
  if (host == "localhost") return false;
  in_addr address{};
  return inet_pton(AF_INET, std::string(host).c_str(), &address) != 1 || (ntohl(address.s_addr) >> 24) != 127;
}

Job GameServerJob(std::string method, std::string_view path, const FormFields& query, std::string body) {
  Job job = MakeJob(std::move(method), Settings::GameServerUrl(), path, query, std::move(body));
  job.feedsClock = true;
  if (job.setupError.empty() && IsPlainRemote(job.schemeHostPort)) {
    job.setupError = "plain http:// is allowed only for a game server on this machine (127.0.0.1, ::1, localhost)";
    Log::Error("Http: " + job.target + " not sent: " + job.setupError);
  }
  return job;
}

Outcome Perform(const Job& job) {
  Outcome outcome;
  HttpResult& result = outcome.result;
  if (!job.setupError.empty()) {
    result.error = job.setupError;
    return outcome;
  }
  httplib::Client client(job.schemeHostPort);
  if (!client.is_valid()) {
    result.error = "bad base address";
    return outcome;
  }
  // The duration forms split seconds and microseconds as the socket options need.
  client.set_connection_timeout(job.timeouts.connect);
  client.set_read_timeout(job.timeouts.read);
  client.set_write_timeout(job.timeouts.read);
  client.set_keep_alive(false);
  client.set_follow_location(false);
  client.set_url_encode(false);  // the target is already encoded here; "+" must stay a space
  client.enable_server_certificate_verification(true);
  if (!job.trustedCertificates.empty()) client.set_ca_cert_path(job.trustedCertificates);

  const auto deadline = Clock::now() + job.timeouts.total;
  bool tooLong = false;
  bool tooSlow = false;
  std::string body;
  httplib::Request request;
  request.method = job.method;
  request.path = job.target;
  if (job.method == "POST") {
    request.body = job.body;
    request.set_header("Content-Type", "application/x-www-form-urlencoded");
  }
  request.content_receiver = [&](const char* data, size_t length, uint64_t, uint64_t) {
    if (Clock::now() > deadline) {
      tooSlow = true;
      return false;
    }
    if (body.size() + length > Http::kMaxReplyBytes) {
      tooLong = true;
      return false;
    }
    body.append(data, length);
    return true;
  };
  request.progress = [&](uint64_t, uint64_t) {
    if (Clock::now() <= deadline) return true;
    tooSlow = true;
    return false;
  };

  httplib::Result reply = client.send(request);
  if (tooLong) {
    result.error = "reply longer than " + std::to_string(Http::kMaxReplyBytes) + " bytes";
    return outcome;
  }
  if (tooSlow) {
    result.error = "request took longer than the total timeout";
    return outcome;
  }
  if (!reply) {
    result.error = httplib::to_string(reply.error());
    return outcome;
  }
  result.status = reply->status;
  result.text = std::move(body);
  result.isError = reply->status >= 400;
  if (result.isError) {
    result.error = "status " + std::to_string(reply->status);
  } else if (job.feedsClock && reply->has_header("Date")) {
    outcome.serverDate = NetworkClock::ParseHttpDate(reply->get_header_value("Date"));
  }
  return outcome;
}

std::shared_ptr<detail::HttpCall> HttpService::Start(Job job) {
  auto call = std::make_shared<detail::HttpCall>();
  auto finished = std::make_shared<std::atomic<bool>>(false);
  job.timeouts = timeouts;
  job.trustedCertificates = trustedCertificates;
  ++pending;
  std::lock_guard lock(mutex_);
  ReapFinished();
  // The worker holds the queue, never the service: results of a gone engine are dropped.
  std::thread thread([job = std::move(job), call, finished, queue = queue_, this] {
    Outcome outcome = Perform(job);
    queue->Post([call, this, outcome = std::move(outcome)]() mutable {
      // Main thread, in the frame loop; the engine (and so this service) is alive.
      --pending;
      if (outcome.serverDate) NetworkClock::OnServerDate(*outcome.serverDate);
      call->result = std::move(outcome.result);
      call->done = true;
    });
    finished->store(true);
  });
  workers_.push_back(Worker{std::move(thread), finished});
  return call;
}

HttpService* Service() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? &engine->Service<HttpService>() : nullptr;
}

std::shared_ptr<detail::HttpCall> StartCall(Job job) {
  HttpService* service = Service();
  if (!service) {
    Log::Error("Http: no engine is running; request to " + job.target + " not sent");
    auto call = std::make_shared<detail::HttpCall>();
    call->result.error = "no engine";
    call->done = true;
    return call;
  }
  return service->Start(std::move(job));
}

}  // namespace

bool HttpRequest::IsDone() const { return !call_ || call_->done; }

const HttpResult& HttpRequest::Result() const {
  if (!call_) {
    static const HttpResult empty{true, 0, "", "no request"};
    return empty;
  }
  return call_->done ? call_->result : NotDone();
}

HttpRequest Http::Get(std::string_view path, const FormFields& query) {
  return HttpRequest(StartCall(GameServerJob("GET", path, query, "")));
}

HttpRequest Http::PostForm(std::string_view path, const FormFields& fields) {
  return HttpRequest(StartCall(GameServerJob("POST", path, {}, Url::EncodeForm(fields))));
}

HttpRequest Http::GetFrom(std::string_view baseUrl, std::string_view path, const FormFields& query) {
  return HttpRequest(StartCall(MakeJob("GET", baseUrl, path, query, "")));
}

HttpRequest Http::PostFormTo(std::string_view baseUrl, std::string_view path, const FormFields& fields) {
  return HttpRequest(StartCall(MakeJob("POST", baseUrl, path, {}, Url::EncodeForm(fields))));
}

void Http::SetTrustedCertificates(std::string pemFile) {
  if (HttpService* service = Service()) service->trustedCertificates = std::move(pemFile);
}

void Http::SetTimeouts(const HttpTimeouts& timeouts) {
  if (HttpService* service = Service()) service->timeouts = timeouts;
}

HttpTimeouts Http::Timeouts() {
  HttpService* service = Service();
  return service ? service->timeouts : HttpTimeouts{};
}

int Http::Pending() {
  HttpService* service = Service();
  return service ? service->pending : 0;
}

}  // namespace engine
