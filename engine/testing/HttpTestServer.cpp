/*
 * Runs an httplib server on its own thread and sends GET, POST, PUT and DELETE requests through
 * Impl::Serve, which records the request, picks a handler and sends its reply. The constructor
 * returns only once the server is running. Test and server threads share handlers, records and the
 * stop flag under one mutex, and one condition variable signals both new requests and Stop. For
 * HTTPS a certificate is made in memory and also written to a temporary file, which the destructor
 * removes.
 */
#include "engine/testing/HttpTestServer.h"

#include <httplib.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace engine {

namespace {

// A self-signed certificate for 127.0.0.1 that is also its own authority.
struct SelfSigned {
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;

  SelfSigned() {
    key = EVP_EC_gen("P-256");
    cert = X509_new();
    if (!key || !cert) throw std::runtime_error("test server: cannot make a key");
    // The version field counts from zero, so 2 means X.509 v3, which extensions need.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from an hour ago, so a client clock that lags a little still accepts it, until a day
    // from now.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    // Clients check an IP address against the subject alternative name, and CA:TRUE lets the same
    // certificate serve as the trust root.
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                              std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
      X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
      if (!ext) throw std::runtime_error("test server: cannot make a certificate extension");
      // X509_add_ext stores a copy, so ext is still owned here and has to be freed.
      X509_add_ext(cert, ext, -1);
      X509_EXTENSION_free(ext);
    }
    // Signing comes last because the signature covers the fields and extensions set above.
    if (X509_sign(cert, key, EVP_sha256()) == 0) throw std::runtime_error("test server: cannot sign");
  }
  ~SelfSigned() {
    X509_free(cert);
    EVP_PKEY_free(key);
  }
  SelfSigned(const SelfSigned&) = delete;
  SelfSigned& operator=(const SelfSigned&) = delete;

  std::string WritePem() const {
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-cert-XXXXXX").string();
    // mkstemp replaces the X's in place, so pattern holds the real file name when returned. The
    // caller has to delete the file.
    int fd = mkstemp(pattern.data());
    if (fd < 0) throw std::runtime_error("test server: cannot write the certificate");
    FILE* file = fdopen(fd, "w");
    PEM_write_X509(file, cert);
    fclose(file);
    return pattern;
  }
};

}  // namespace

struct HttpTestServer::Impl {
  std::unique_ptr<SelfSigned> certificate;
  std::string certificateFile;
  std::unique_ptr<httplib::Server> owned;
  httplib::Server* server = nullptr;
  std::string scheme = "http";
  std::thread thread;
  int port = 0;
  // Guards handlers, others, requests and stopping; the port, scheme and certificate path are set
  // in the constructor and read without it.
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::map<std::string, Handler> handlers;
  Handler others;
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
    // This is a prefix test, so a content type followed by "; charset=UTF-8" still counts as a
    // form.
    if (request.method == "POST" && record.contentType.rfind("application/x-www-form-urlencoded", 0) == 0) {
      record.form = Url::ParseForm(request.body).value_or(FormFields{{"<bad form>", ""}});
    }

    Handler handler;
    {
      // The handler is copied out and run after the lock is released, so it may call Handle or
      // Requests on this server, and a slow one does not keep the mutex from other requests.
      std::lock_guard lock(mutex);
      requests.push_back(record);
      if (auto it = handlers.find(record.path); it != handlers.end()) {
        handler = it->second;
      } else {
        handler = others;
      }
    }
    changed.notify_all();

    TestReply reply = handler ? handler(record) : TestReply{404, "not found", "text/plain", {}, {}};
    if (reply.delay.count() > 0) {
      std::unique_lock lock(mutex);
      // New requests signal changed too; the predicate keeps the wait going until the delay is
      // over or Stop is called.
      changed.wait_for(lock, reply.delay, [&] { return stopping; });
    }
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) response.set_header(name, value);
    response.set_content(reply.body, reply.contentType);
  }
};

HttpTestServer::HttpTestServer(Scheme scheme) : impl_(std::make_unique<Impl>()) {
  Impl& impl = *impl_;
  std::signal(SIGPIPE, SIG_IGN);  // a client that gave up must not end the test process
  if (scheme == Scheme::Https) {
    impl.certificate = std::make_unique<SelfSigned>();
    impl.certificateFile = impl.certificate->WritePem();
    impl.owned = std::make_unique<httplib::SSLServer>(impl.certificate->cert, impl.certificate->key);
    impl.scheme = "https";
  } else {
    impl.owned = std::make_unique<httplib::Server>();
  }
  impl.server = impl.owned.get();
  auto serve = [&impl](const httplib::Request& request, httplib::Response& response) {
    impl.Serve(request, response);
  };
  impl.server->Get(".*", serve);
  impl.server->Post(".*", serve);
  impl.server->Put(".*", serve);
  impl.server->Delete(".*", serve);
  // Binding before the thread starts gives Port() its value and lets a failure surface in the
  // constructor.
  impl.port = impl.server->bind_to_any_port("127.0.0.1");
  if (impl.port <= 0) throw std::runtime_error("test server: cannot bind 127.0.0.1");
  impl.thread = std::thread([&impl] { impl.server->listen_after_bind(); });
  for (int waited = 0; !impl.server->is_running(); ++waited) {
    if (waited > 5000) throw std::runtime_error("test server: did not start");
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

HttpTestServer::~HttpTestServer() {
  // The server thread uses Impl, so it has to be joined before impl_ is destroyed.
  Stop();
  if (!impl_->certificateFile.empty()) std::remove(impl_->certificateFile.c_str());
}

int HttpTestServer::Port() const { return impl_->port; }

std::string HttpTestServer::BaseUrl() const {
  return impl_->scheme + "://127.0.0.1:" + std::to_string(impl_->port);
}

std::string HttpTestServer::CertificateFile() const { return impl_->certificateFile; }

void HttpTestServer::HandleOthers(Handler handler) {
  std::lock_guard lock(impl_->mutex);
  impl_->others = std::move(handler);
}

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

// Counts requests since construction: with two already recorded, a count of 3 waits for one more
// and a count of 2 returns at once.
bool HttpTestServer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(impl_->mutex);
  return impl_->changed.wait_for(lock, timeout, [&] { return impl_->requests.size() >= count; });
}

void HttpTestServer::Stop() {
  {
    std::lock_guard lock(impl_->mutex);
    // Set under the mutex so that a delayed reply cannot miss it between its check and its wait;
    // the notify then cuts delays short before the join.
    impl_->stopping = true;
  }
  impl_->changed.notify_all();
  impl_->server->stop();
  // A second call, as from the destructor after an explicit Stop, finds nothing to join.
  if (impl_->thread.joinable()) impl_->thread.join();
}

}  // namespace engine
