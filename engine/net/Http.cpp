#include "engine/net/Http.h"

#include <httplib.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/platform/NetworkClock.h"
#include "engine/scene/StaticReset.h"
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
  std::string setupError;  // set when the request cannot even start
};

struct Outcome {
  HttpResult result;
  std::optional<NetworkClock::TimePoint> serverDate;
};

struct Worker {
  std::thread thread;
  std::shared_ptr<std::atomic<bool>> finished;
};

struct State {
  std::mutex mutex;
  std::vector<Worker> workers;
  std::vector<std::function<void()>> completed;  // waiting for the main thread
  HttpTimeouts timeouts;
  std::string trustedCertificates;
  std::atomic<unsigned> generation{0};
  int pending = 0;
};

State& S() {
  static State state;
  return state;
}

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
  job.timeouts = S().timeouts;
  job.trustedCertificates = S().trustedCertificates;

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

Outcome Perform(const Job& job) {
  Outcome outcome;
  HttpResult& result = outcome.result;
  httplib::Client client(job.schemeHostPort);
  if (!client.is_valid()) {
    result.error = "bad base address";
    return outcome;
  }
  using std::chrono::duration_cast;
  using std::chrono::microseconds;
  auto usec = [](std::chrono::milliseconds ms) { return duration_cast<microseconds>(ms).count(); };
  client.set_connection_timeout(0, usec(job.timeouts.connect));
  client.set_read_timeout(0, usec(job.timeouts.read));
  client.set_write_timeout(0, usec(job.timeouts.read));
  client.set_keep_alive(false);
  client.set_follow_location(false);
  client.set_url_encode(false);
  client.enable_server_certificate_verification(true);
  if (!job.trustedCertificates.empty()) client.set_ca_cert_path(job.trustedCertificates);  // the target is already encoded here; "+" must stay a space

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
  } else if (reply->has_header("Date")) {
    outcome.serverDate = NetworkClock::ParseHttpDate(reply->get_header_value("Date"));
  }
  return outcome;
}

void ReapFinished(State& s) {
  // Caller holds the mutex.
  for (auto it = s.workers.begin(); it != s.workers.end();) {
    if (it->finished->load()) {
      it->thread.join();
      it = s.workers.erase(it);
    } else {
      ++it;
    }
  }
}

[[maybe_unused]] const bool kRegistered = StaticReset::Register([] {
  Http::Shutdown();
  S().timeouts = HttpTimeouts{};
  S().trustedCertificates.clear();
});

}  // namespace

bool HttpRequest::IsDone() const { return !call_ || call_->done; }

const HttpResult& HttpRequest::Result() const {
  if (!call_) {
    static const HttpResult empty{true, 0, "", "no request"};
    return empty;
  }
  return call_->done ? call_->result : NotDone();
}

namespace {

std::shared_ptr<detail::HttpCall> StartCall(Job job) {
    State& s = S();
    auto call = std::make_shared<detail::HttpCall>();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    unsigned generation = s.generation.load();
    ++s.pending;
    auto deliver = [call, generation](Outcome outcome) {
      // Runs on the main thread.
      State& st = S();
      if (st.generation.load() != generation) return;
      --st.pending;
      if (outcome.serverDate) NetworkClock::OnServerDate(*outcome.serverDate);
      call->result = std::move(outcome.result);
      call->done = true;
    };
    std::lock_guard lock(s.mutex);
    ReapFinished(s);
    s.workers.push_back(Worker{
        std::thread([job = std::move(job), deliver, finished] {
          Outcome outcome;
          if (job.setupError.empty()) {
            outcome = Perform(job);
          } else {
            outcome.result.error = job.setupError;
          }
          {
            std::lock_guard inner(S().mutex);
            S().completed.push_back([deliver, outcome = std::move(outcome)]() mutable {
              deliver(std::move(outcome));
            });
          }
          finished->store(true);
        }),
        finished});
    return call;
}

}  // namespace

HttpRequest Http::Get(std::string_view path, const FormFields& query) {
  return GetFrom(Settings::GameServerUrl(), path, query);
}

HttpRequest Http::PostForm(std::string_view path, const FormFields& fields) {
  return PostFormTo(Settings::GameServerUrl(), path, fields);
}

HttpRequest Http::GetFrom(std::string_view baseUrl, std::string_view path, const FormFields& query) {
  return HttpRequest(StartCall(MakeJob("GET", baseUrl, path, query, "")));
}

HttpRequest Http::PostFormTo(std::string_view baseUrl, std::string_view path, const FormFields& fields) {
  return HttpRequest(StartCall(MakeJob("POST", baseUrl, path, {}, Url::EncodeForm(fields))));
}

void Http::SetTrustedCertificates(std::string pemFile) { S().trustedCertificates = std::move(pemFile); }
void Http::SetTimeouts(const HttpTimeouts& timeouts) { S().timeouts = timeouts; }
HttpTimeouts Http::Timeouts() { return S().timeouts; }
int Http::Pending() { return S().pending; }

void Http::RunCompletions() {
  std::vector<std::function<void()>> ready;
  {
    std::lock_guard lock(S().mutex);
    ready.swap(S().completed);
  }
  for (auto& fn : ready) fn();
}

void Http::Shutdown() {
  State& s = S();
  std::vector<Worker> workers;
  {
    std::lock_guard lock(s.mutex);
    workers.swap(s.workers);
  }
  for (auto& worker : workers) worker.thread.join();
  std::lock_guard lock(s.mutex);
  s.completed.clear();
  s.generation.fetch_add(1);
  s.pending = 0;
}

}  // namespace engine
