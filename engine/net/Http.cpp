/*
 * Runs each HTTP request on its own worker thread and hands the result back on the main thread.
 * The public calls build a Job, StartCall passes it to the engine's HttpService, and the worker
 * runs Perform and posts a closure to the main-thread queue. That closure fills the HttpCall which
 * HttpRequest reads. Workers never write to the HttpCall themselves, so its fields need no lock.
 */
#include "engine/net/Http.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/log/Log.h"
#include "engine/net/HttpExchange.h"
#include "engine/platform/NetworkClock.h"
#include "engine/scene/Engine.h"
#include "engine/storage/Settings.h"

namespace engine {

namespace detail {
// Shared by the request handle, the worker entry and the posted closure; result counts only once
// done is true.
struct HttpCall {
  HttpResult result;
  bool done = false;
};
}  // namespace detail

namespace {

struct Job {
  HttpExchange::Request request;
  bool feedsClock = false;  // only the game server's replies set the trusted clock
  std::string setupError;   // set when the request cannot even start
};

// What a worker brings back; applying it to the clock, the log and the call is left to the main
// thread.
struct Outcome {
  HttpResult result;
  std::optional<NetworkClock::TimePoint> serverDate;
  // A Date header the clock refused, logged on the main thread.
  std::string refusedDate;
};

// The client's per-engine state. Going with the engine (after its objects and routines, with the
// main-thread queue closed), it signals every exchange to stop, waits for the workers, which
// return at once, and marks the requests they held as cancelled.
class HttpService {
 public:
  explicit HttpService(Engine& engine) : queue_(engine.MainQueue()) {
    // A peer that closes mid-write must give an error, not end the game with SIGPIPE.
    struct sigaction current {};
    // Only the default action is replaced; a handler the host program installed stays.
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
      std::signal(SIGPIPE, SIG_IGN);
    // O_CLOEXEC keeps the pipe out of programs started by exec. With both ends at -1 the
    // destructor skips the write and the closes.
    if (pipe2(cancel_, O_CLOEXEC) != 0) cancel_[0] = cancel_[1] = -1;
  }
  ~HttpService() {
    char stop = 1;
    if (cancel_[1] >= 0) (void)!write(cancel_[1], &stop, 1);
    std::vector<Worker> workers;
    {
      std::lock_guard lock(mutex_);
      // Taken out under the lock, so that the joins below run without holding it.
      workers.swap(workers_);
    }
    for (auto& worker : workers) {
      worker.thread.join();
      // The exchange may have ended while its closure never ran. Marking the call done keeps
      // whoever still holds the request from waiting forever.
      if (!worker.call->done) {
        worker.call->result = HttpResult{true, 0, "", "cancelled: the game is closing"};
        worker.call->done = true;
      }
    }
    // Closed only after the joins, since the workers use the read end until they finish.
    for (int fd : cancel_)
      if (fd >= 0) close(fd);
  }
  HttpService(const HttpService&) = delete;
  HttpService& operator=(const HttpService&) = delete;

  std::shared_ptr<detail::HttpCall> Start(Job job);

  HttpTimeouts timeouts;
  std::string trustedCertificates;
  int pending = 0;

 private:
  // The flag is atomic because the worker sets it while ReapFinished reads it.
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished;
    std::shared_ptr<detail::HttpCall> call;
  };

  // The caller must hold mutex_. Only threads that have set their flag are joined, so the wait is
  // brief. It runs when a request starts, so a finished thread may linger until then or until the
  // destructor.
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
  int cancel_[2] = {-1, -1};  // written once, never read: readable for every exchange from then on
  // Guards workers_ only.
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
    // Unsigned first: as a signed char, a byte from 0x80 up would be negative and pass for a
    // control character.
    auto c = static_cast<unsigned char>(ch);
    // A space becomes "%20" and "#" becomes "%23". "?" is kept, so a path may bring its own query.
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

// Splits the base address into origin and path prefix and joins the target. A bad address is
// recorded in setupError, not thrown, so the caller learns of it through the request's result.
Job MakeJob(std::string method, std::string_view baseUrl, std::string_view path, const FormFields& query,
            std::string body) {
  Job job;
  HttpExchange::Request& request = job.request;
  request.method = std::move(method);
  if (request.method == "POST") {
    request.body = std::move(body);
    request.contentType = "application/x-www-form-urlencoded";
  }

  std::size_t schemeEnd = baseUrl.find("://");
  std::string_view scheme = schemeEnd == std::string_view::npos ? "" : baseUrl.substr(0, schemeEnd);
  if (scheme != "http" && scheme != "https") {
    job.setupError = "base address must start with http:// or https://";
    return job;
  }
  std::size_t hostStart = schemeEnd + 3;
  std::size_t pathStart = baseUrl.find('/', hostStart);
  // Without a slash after the host, the whole address is the origin and the prefix is empty.
  if (pathStart == std::string_view::npos) pathStart = baseUrl.size();
  if (pathStart == hostStart) {
    job.setupError = "base address has no host";
    return job;
  }
  request.origin = std::string(baseUrl.substr(0, pathStart));

  // Trailing slashes go, so prefix "/api/" and path "shop" give "/api/shop", not a double slash.
  std::string prefix(baseUrl.substr(pathStart));
  while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
  std::string target = prefix;
  if (path.empty() || path.front() != '/') target += '/';
  target += EscapePath(path);
  if (!query.empty()) {
    // A path that already has a query is extended with "&".
    target += target.find('?') == std::string::npos ? '?' : '&';
    target += Url::EncodeForm(query);
  }
  request.target = std::move(target);
  return job;
}

// Plain HTTP shows every form to the network: only a game server on this machine goes without TLS.
bool IsPlainRemote(std::string_view origin) {
  constexpr std::string_view kPlain = "http://";
  if (origin.substr(0, kPlain.size()) != kPlain) return false;
  std::string_view host = origin.substr(kPlain.size());
  // With user info, the text before "@" is not the host, so such an address counts as remote.
  if (host.find('@') != std::string_view::npos) return true;
  // Local only when nothing or a port follows the bracket.
  if (host.substr(0, 5) == "[::1]") return host.size() > 5 && host[5] != ':';
  host = host.substr(0, host.find(':'));
  if (host == "localhost") return false;
  in_addr address{};
  return inet_pton(AF_INET, std::string(host).c_str(), &address) != 1 || (ntohl(address.s_addr) >> 24) != 127;
}

Job GameServerJob(std::string method, std::string_view path, const FormFields& query, std::string body) {
  Job job = MakeJob(std::move(method), Settings::GameServerUrl(), path, query, std::move(body));
  job.feedsClock = true;
  if (job.setupError.empty() && IsPlainRemote(job.request.origin)) {
    job.setupError =
        "plain http:// is allowed only for a game server on this machine (127.0.0.1, ::1, localhost)";
    Log::Error("Http: " + job.request.target + " not sent: " + job.setupError);
  }
  return job;
}

// Runs on the worker thread, so it works only on the job and returns the rest as data.
Outcome Perform(const Job& job, int cancelFd) {
  Outcome outcome;
  if (!job.setupError.empty()) {
    outcome.result.error = job.setupError;
    return outcome;
  }
  HttpExchange::Reply reply = HttpExchange::Run(job.request, cancelFd);
  // Only a successful game server reply may move the clock.
  if (!reply.result.isError && job.feedsClock) {
    if (const std::string* date = reply.Header("date")) {
      outcome.serverDate = NetworkClock::ParseHttpDate(*date);
      // Cut to 64 characters to bound the log line.
      if (!outcome.serverDate) outcome.refusedDate = date->substr(0, 64);
    }
  }
  outcome.result = std::move(reply.result);
  return outcome;
}

// The path alone: queries and forms may carry the player's ids.
std::string Described(const Job& job) {
  const std::string& target = job.request.target;
  return job.request.method + " " + target.substr(0, target.find('?'));
}

std::shared_ptr<detail::HttpCall> HttpService::Start(Job job) {
  auto call = std::make_shared<detail::HttpCall>();
  auto finished = std::make_shared<std::atomic<bool>>(false);
  // Copied into the job, so later changes to the settings affect only later requests.
  job.request.timeouts = timeouts;
  job.request.trustedCertificates = trustedCertificates;
  // Falls again in the posted closure, so a reply that has arrived but is not yet delivered still
  // counts.
  ++pending;
  // Held until the new worker is listed.
  std::lock_guard lock(mutex_);
  ReapFinished();
  // The worker holds the queue, never the service: results of a gone engine are dropped.
  std::thread thread([job = std::move(job), call, finished, queue = queue_, cancelFd = cancel_[0], this] {
    Outcome outcome = Perform(job, cancelFd);
    queue->Post([call, this, what = Described(job), outcome = std::move(outcome)]() mutable {
      // Main thread, in the frame loop; the engine (and so this service) is alive.
      --pending;
      if (outcome.result.isError) Log::Warning("Http: " + what + " failed: " + outcome.result.error);
      if (outcome.serverDate) NetworkClock::OnServerDate(*outcome.serverDate);
      if (!outcome.refusedDate.empty()) {
        Log::Warning("NetworkClock: the server's Date \"" + outcome.refusedDate +
                     "\" is not a date the clock can hold; the clock keeps its time");
      }
      call->result = std::move(outcome.result);
      call->done = true;
    });
    // Set after the Post, so a reaped worker has already handed over its result.
    finished->store(true);
  });
  workers_.push_back(Worker{std::move(thread), finished, call});
  return call;
}

HttpService* Service() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? &engine->Service<HttpService>() : nullptr;
}

std::shared_ptr<detail::HttpCall> StartCall(Job job) {
  HttpService* service = Service();
  if (!service) {
    Log::Error("Http: no engine is running; " + Described(job) + " not sent");
    // A call that is already done lets callers poll it like any other.
    auto call = std::make_shared<detail::HttpCall>();
    call->result.error = "no engine";
    call->done = true;
    return call;
  }
  return service->Start(std::move(job));
}

}  // namespace

// A handle without a call counts as done, so a waiting loop ends.
bool HttpRequest::IsDone() const { return !call_ || call_->done; }

const HttpResult& HttpRequest::Result() const {
  if (!call_) {
    static const HttpResult empty{true, 0, "", "no request"};
    return empty;
  }
  // Before completion this refers to a fixed placeholder, which never turns into the real result;
  // ask again once IsDone is true.
  return call_->done ? call_->result : NotDone();
}

HttpRequest Http::Get(std::string_view path, const FormFields& query) {
  return HttpRequest(StartCall(GameServerJob("GET", path, query, "")));
}

HttpRequest Http::PostForm(std::string_view path, const FormFields& fields) {
  // The fields travel in the body; the query stays empty.
  return HttpRequest(StartCall(GameServerJob("POST", path, {}, Url::EncodeForm(fields))));
}

HttpRequest Http::GetFrom(std::string_view baseUrl, std::string_view path, const FormFields& query) {
  // Built by MakeJob directly, so feedsClock stays false and the reply's date is ignored.
  return HttpRequest(StartCall(MakeJob("GET", baseUrl, path, query, "")));
}

HttpRequest Http::PostFormTo(std::string_view baseUrl, std::string_view path, const FormFields& fields) {
  return HttpRequest(StartCall(MakeJob("POST", baseUrl, path, {}, Url::EncodeForm(fields))));
}

void Http::SetTrustedCertificates(std::string pemFile) {
  // Without an engine the setting is dropped, not kept for a later one.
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
