/*
 * Carries out one HTTP request, from address to finished reply, on the calling thread. Run splits
 * the origin, then Connection resolves, connects and, for https, completes the TLS handshake;
 * after that the request is written and ReplyReader parses what comes back. A failing step throws,
 * and Run turns the exception into an error reply, so the steps between pass no error codes along.
 * Socket operations that cannot go on yet end up in Connection::Wait, which keeps the time limits
 * and the cancel signal in one place.
 */
#include "engine/net/HttpExchange.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// Every way an exchange fails; the text becomes HttpResult::error.
struct ExchangeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string Millis(std::chrono::milliseconds ms) { return std::to_string(ms.count()) + " ms"; }

std::string SystemError(int error) { return std::strerror(error); }

// Empties OpenSSL's error queue for this thread, oldest entry first, joining the entries with ";
// ". Reading the queue removes its entries, so a second call straight after gives "no detail".
std::string TlsErrors() {
  std::string text;
  while (unsigned long code = ERR_get_error()) {
    char buffer[256];
    ERR_error_string_n(code, buffer, sizeof buffer);
    if (!text.empty()) text += "; ";
    text += buffer;
  }
  return text.empty() ? "no detail" : text;
}

struct Origin {
  bool tls = false;
  std::string host;  // without brackets
  std::string port;
  std::string hostHeader;
  bool literalAddress = false;
};

// Expects scheme, host and optional port only; a path would end up inside the host or port, as
// nothing here splits it off.
Origin ParseOrigin(std::string_view origin) {
  Origin out;
  std::string_view rest;
  if (origin.starts_with("http://")) {
    rest = origin.substr(7);
  } else if (origin.starts_with("https://")) {
    out.tls = true;
    rest = origin.substr(8);
  } else {
    throw ExchangeError("base address must start with http:// or https://");
  }
  if (rest.empty()) throw ExchangeError("base address has no host");
  out.hostHeader = std::string(rest);
  std::string_view port;
  if (rest.front() == '[') {
    std::size_t close = rest.find(']');
    if (close == std::string_view::npos) throw ExchangeError("bad base address");
    out.host = std::string(rest.substr(1, close - 1));
    if (close + 1 < rest.size()) {
      if (rest[close + 1] != ':') throw ExchangeError("bad base address");
      port = rest.substr(close + 2);
    }
  } else {
    // Without a colon rfind gives npos: substr then takes the whole text as host and the port
    // stays empty.
    std::size_t colon = rest.rfind(':');
    out.host = std::string(rest.substr(0, colon));
    if (colon != std::string_view::npos) port = rest.substr(colon + 1);
  }
  if (out.host.empty()) throw ExchangeError("base address has no host");
  // The length and digit tests run first, so stoi sees at most five digits and cannot overflow or
  // throw. "65535" passes, "65536" is refused, and an empty port ("host:") falls through to the
  // scheme's default.
  if (!port.empty() && (port.size() > 5 ||
                        !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
                        std::stoi(std::string(port)) > 65535)) {
    throw ExchangeError("bad port in the base address");
  }
  out.port = port.empty() ? (out.tls ? "443" : "80") : std::string(port);
  // Big enough for either family, as inet_pton writes 4 bytes for IPv4 and 16 for IPv6; only its
  // return value matters here.
  in6_addr scratch{};
  out.literalAddress = inet_pton(AF_INET, out.host.c_str(), &scratch) == 1 ||
                       inet_pton(AF_INET6, out.host.c_str(), &scratch) == 1;
  return out;
}

// A name look-up on a thread of its own: the system resolver cannot be interrupted, so a
// cancelled or overdue exchange leaves it behind and it cleans up after itself.
class Lookup {
 public:
  // The thread's lambda holds its own shared_ptr, so the object outlives a caller that stops
  // waiting, and the detached thread never touches freed memory.
  static std::shared_ptr<Lookup> Start(const std::string& host, const std::string& port) {
    auto lookup = std::shared_ptr<Lookup>(new Lookup());
    if (pipe2(lookup->pipe_, O_CLOEXEC | O_NONBLOCK) != 0) throw ExchangeError("cannot look up " + host);
    std::thread([lookup, host, port] {
      addrinfo hints{};
      hints.ai_family = AF_UNSPEC;
      hints.ai_socktype = SOCK_STREAM;
      addrinfo* found = nullptr;
      int code = getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
      {
        // The result is stored before the byte goes into the pipe. The other way round, a woken
        // waiter could read code_ and found_ before they were set.
        std::lock_guard lock(lookup->mutex_);
        lookup->code_ = code;
        lookup->found_ = found;
      }
      // The read end stays open as long as this object does, and the thread still holds it here,
      // so the write cannot meet a closed pipe even when nobody waits any more.
      char done = 1;
      (void)!write(lookup->pipe_[1], &done, 1);
    }).detach();
    return lookup;
  }
  // Runs in whichever holder lets go last: the exchange, or the look-up thread when the exchange
  // gave up first.
  ~Lookup() {
    if (found_) freeaddrinfo(found_);
    for (int fd : pipe_)
      if (fd >= 0) close(fd);
  }
  Lookup(const Lookup&) = delete;
  Lookup& operator=(const Lookup&) = delete;

  // The byte is not taken out of the pipe, so the descriptor stays readable once the look-up is
  // done. It belongs to this object; callers only poll it.
  int ReadyFd() const { return pipe_[0]; }
  // Once ReadyFd is readable: the addresses, or null with the resolver's code.
  const addrinfo* Result(int& code) const {
    std::lock_guard lock(mutex_);
    code = code_;
    return code_ == 0 ? found_ : nullptr;
  }

 private:
  Lookup() = default;
  mutable std::mutex mutex_;
  int pipe_[2] = {-1, -1};
  // Until the thread stores its result this reads as a failure, not as success with an empty list.
  int code_ = EAI_AGAIN;
  addrinfo* found_ = nullptr;
};

// The connection and its clock: every wait watches the cancel signal, the deadline of the whole
// exchange and the longest allowed silence.
class Connection {
 public:
  Connection(int cancelFd, Clock::time_point deadline, const HttpTimeouts& timeouts)
      : cancelFd_(cancelFd), deadline_(deadline), timeouts_(timeouts) {}
  ~Connection() {
    // The TLS object goes before the socket it works on. SSL_set_fd leaves the descriptor's
    // ownership with the caller, so SSL_free does not close it and the close below is needed.
    if (ssl_) SSL_free(ssl_);
    if (context_) SSL_CTX_free(context_);
    if (fd_ >= 0) close(fd_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void Open(const Origin& origin, const std::string& trustedCertificates) {
    // One limit for look-up, connection attempts and TLS handshake together. With a connect limit
    // of 10 s, a look-up of 4 s leaves 6 s for the rest. The whole deadline wins when it is
    // nearer.
    const auto connectBy = std::min(deadline_, Clock::now() + timeouts_.connect);
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    // Declared out here because addresses points into the list this object owns; it must live
    // until the loop below is done.
    std::shared_ptr<Lookup> lookup;
    addrinfo* literal = nullptr;
    const addrinfo* addresses = nullptr;
    if (origin.literalAddress) {
      hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
      // A numeric address needs no name server, so this call may run on the exchange's own thread.
      if (getaddrinfo(origin.host.c_str(), origin.port.c_str(), &hints, &literal) != 0) {
        throw ExchangeError("bad address " + origin.host);
      }
      addresses = literal;
    } else {
      lookup = Lookup::Start(origin.host, origin.port);
      Wait(lookup->ReadyFd(), POLLIN, connectBy, "looking up " + origin.host);
      int code = 0;
      addresses = lookup->Result(code);
      if (!addresses) throw ExchangeError("cannot look up " + origin.host + ": " + gai_strerror(code));
    }
    // Frees the list from the literal branch on each way out. After a look-up literal is null, and
    // unique_ptr does not call its deleter for null.
    std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> literalOwner(literal, &freeaddrinfo);

    std::string lastError = "no address";
    for (const addrinfo* at = addresses; at; at = at->ai_next) {
      int fd = socket(at->ai_family, at->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, at->ai_protocol);
      if (fd < 0) {
        lastError = SystemError(errno);
        continue;
      }
      // On a non-blocking socket EINPROGRESS is the normal answer: the attempt has started, and
      // its outcome is read further down.
      if (connect(fd, at->ai_addr, at->ai_addrlen) != 0 && errno != EINPROGRESS) {
        lastError = SystemError(errno);
        close(fd);
        continue;
      }
      // Handed to the member before waiting, so that the destructor closes the socket if Wait
      // throws. A refused address moves on to the next one; a timeout or cancel leaves the loop
      // altogether.
      fd_ = fd;
      Wait(fd_, POLLOUT, connectBy, "connecting to " + origin.hostHeader);
      // Writable means only that the attempt has ended. SO_ERROR tells whether it succeeded, and
      // holds the reason if not.
      int error = 0;
      socklen_t length = sizeof error;
      if (getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0) break;
      lastError = SystemError(error);
      close(fd_);
      fd_ = -1;
    }
    if (fd_ < 0) throw ExchangeError("cannot connect to " + origin.hostHeader + ": " + lastError);
    // Head and body go out in separate writes. Without this a small body could be held back until
    // the server acknowledges the head.
    int on = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (origin.tls) StartTls(origin, trustedCertificates, connectBy);
  }

  void WriteAll(std::string_view data) {
    while (!data.empty()) {
      std::size_t sent = 0;
      if (ssl_) {
        // SSL_write takes an int, so longer data goes in pieces of at most 1 MiB. After a wait the
        // loop comes back with the same pointer and length, which OpenSSL requires of a repeated
        // write.
        int chunk = static_cast<int>(std::min<std::size_t>(data.size(), 1u << 20));
        int n = SSL_write(ssl_, data.data(), chunk);
        if (n <= 0) {
          TlsWait(n, "sending the request");
          continue;
        }
        sent = static_cast<std::size_t>(n);
      } else {
        // A peer that has closed then shows up as an EPIPE error instead of a SIGPIPE signal,
        // which by default ends the process.
        ssize_t n = send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
        if (n < 0) {
          if (errno == EINTR) continue;
          if (errno != EAGAIN && errno != EWOULDBLOCK)
            throw ExchangeError("send failed: " + SystemError(errno));
          Wait(fd_, POLLOUT, Silence(), "sending the request");
          continue;
        }
        sent = static_cast<std::size_t>(n);
      }
      data.remove_prefix(sent);
    }
  }

  // Appends what arrives next (at most `most` bytes) to buffer; false at the end of the stream.
  bool ReadSome(std::string& buffer, std::size_t most) {
    char chunk[16384];
    // most must be at least 1: a recv of zero bytes returns 0, which would read as the end of the
    // stream.
    const std::size_t want = std::min(most, sizeof chunk);
    while (true) {
      if (ssl_) {
        int n = SSL_read(ssl_, chunk, static_cast<int>(want));
        if (n > 0) {
          buffer.append(chunk, static_cast<std::size_t>(n));
          return true;
        }
        int code = SSL_get_error(ssl_, n);
        if (code == SSL_ERROR_ZERO_RETURN) return false;
        TlsWait(n, "reading the reply");
      } else {
        ssize_t n = recv(fd_, chunk, want, 0);
        if (n > 0) {
          buffer.append(chunk, static_cast<std::size_t>(n));
          return true;
        }
        if (n == 0) return false;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
          throw ExchangeError("receive failed: " + SystemError(errno));
        Wait(fd_, POLLIN, Silence(), "reading the reply");
      }
    }
  }

 private:
  // Worked out anew for each wait, so progress restarts the silence limit but never moves the
  // deadline. With 15 s of silence and 30 s in total, a wait begun at 20 s ends at 30 s, not 35 s.
  Clock::time_point Silence() const { return std::min(deadline_, Clock::now() + timeouts_.read); }

  // Waits until fd is ready for events, or throws: cancelled, past the whole deadline, or past
  // `until` (a shorter limit for this step).
  void Wait(int fd, short events, Clock::time_point until, const std::string& doing) {
    while (true) {
      auto now = Clock::now();
      // Callers pass the smaller of the deadline and their own limit, so until reaching deadline_
      // means the whole exchange ran out of time, not just this step.
      if (now >= until) {
        if (until >= deadline_) throw ExchangeError("request took longer than " + Millis(timeouts_.total));
        throw ExchangeError("timed out while " + doing);
      }
      // Rounded up, since 0.4 ms rounded down would make poll return at once and the loop spin
      // until the limit.
      auto left = std::chrono::ceil<std::chrono::milliseconds>(until - now);
      pollfd watched[2] = {{fd, events, 0}, {cancelFd_, POLLIN, 0}};
      int ready =
          poll(watched, cancelFd_ >= 0 ? 2 : 1, static_cast<int>(std::min<long long>(left.count(), 60000)));
      if (ready < 0) {
        if (errno == EINTR) continue;
        throw ExchangeError("poll failed: " + SystemError(errno));
      }
      // Looked at before the socket, so a steady flow of data cannot hold off a cancel.
      if (cancelFd_ >= 0 && (watched[1].revents & POLLIN))
        throw ExchangeError("cancelled: the game is closing");
      // An error or hang-up counts as ready too; the caller's next call on the descriptor finds
      // out what happened.
      if (watched[0].revents != 0) return;
    }
  }

  // After an SSL call returned n <= 0: waits for what it needs, or throws.
  void TlsWait(int n, const std::string& doing) {
    // The direction to wait for comes from OpenSSL, not from the caller: a TLS write may first
    // need to read, and a read to write.
    int code = SSL_get_error(ssl_, n);
    if (code == SSL_ERROR_WANT_READ) {
      Wait(fd_, POLLIN, Silence(), doing);
    } else if (code == SSL_ERROR_WANT_WRITE) {
      Wait(fd_, POLLOUT, Silence(), doing);
    } else if (code == SSL_ERROR_SYSCALL && errno != 0) {
      throw ExchangeError("TLS failed while " + doing + ": " + SystemError(errno));
    } else {
      throw ExchangeError("TLS failed while " + doing + ": " + TlsErrors());
    }
  }

  // Takes the same limit as the connection attempt. What it creates goes straight into members, so
  // the destructor frees it when a later step throws.
  void StartTls(const Origin& origin, const std::string& trustedCertificates, Clock::time_point by) {
    context_ = SSL_CTX_new(TLS_client_method());
    if (!context_) throw ExchangeError("cannot set up TLS: " + TlsErrors());
    SSL_CTX_set_min_proto_version(context_, TLS1_2_VERSION);
    // A close without a TLS goodbye still ends a reply; the framing says whether it is whole.
    SSL_CTX_set_options(context_, SSL_OP_IGNORE_UNEXPECTED_EOF);
    SSL_CTX_set_verify(context_, SSL_VERIFY_PEER, nullptr);
    // A given PEM file replaces the system's authorities; the two are not combined.
    int loaded = trustedCertificates.empty()
                     ? SSL_CTX_set_default_verify_paths(context_)
                     : SSL_CTX_load_verify_locations(context_, trustedCertificates.c_str(), nullptr);
    if (loaded != 1) throw ExchangeError("cannot read the trusted certificates: " + TlsErrors());
    ssl_ = SSL_new(context_);
    if (!ssl_ || SSL_set_fd(ssl_, fd_) != 1) throw ExchangeError("cannot set up TLS: " + TlsErrors());
    X509_VERIFY_PARAM* check = SSL_get0_param(ssl_);
    // A valid chain alone does not say whose certificate it is, so the expected address or name is
    // set before the handshake and checked as part of it. Only a host name is also announced to
    // the server.
    if (origin.literalAddress) {
      if (X509_VERIFY_PARAM_set1_ip_asc(check, origin.host.c_str()) != 1) throw ExchangeError("bad address");
    } else {
      X509_VERIFY_PARAM_set_hostflags(check, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
      // The name for the server to pick its certificate by (SSL_set_tlsext_host_name, cast-free).
      char* name = const_cast<char*>(origin.host.c_str());
      if (SSL_set1_host(ssl_, name) != 1 ||
          SSL_ctrl(ssl_, SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name, name) != 1) {
        throw ExchangeError("cannot set up TLS: " + TlsErrors());
      }
    }
    while (true) {
      // SSL_get_error also looks at this thread's error queue, so an entry left from earlier could
      // make a plain "want read" look like a failure.
      ERR_clear_error();
      int n = SSL_connect(ssl_);
      if (n == 1) return;
      int code = SSL_get_error(ssl_, n);
      if (code == SSL_ERROR_WANT_READ) {
        Wait(fd_, POLLIN, by, "meeting the server (TLS)");
      } else if (code == SSL_ERROR_WANT_WRITE) {
        Wait(fd_, POLLOUT, by, "meeting the server (TLS)");
      } else {
        // Asked first because a refused certificate also fails the handshake, and this gives the
        // clearer reason.
        long verify = SSL_get_verify_result(ssl_);
        if (verify != X509_V_OK) {
          throw ExchangeError(std::string("server certificate refused: ") +
                              X509_verify_cert_error_string(verify));
        }
        throw ExchangeError("TLS handshake failed: " + TlsErrors());
      }
    }
  }

  // Borrowed: it is polled here but not closed. Negative means there is no cancel signal.
  int cancelFd_;
  Clock::time_point deadline_;
  HttpTimeouts timeouts_;
  int fd_ = -1;
  SSL_CTX* context_ = nullptr;
  SSL* ssl_ = nullptr;
};

// Changes A to Z only, whatever the locale, so header names compare the same everywhere.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  return out;
}

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The characters HTTP allows in a header name. Space is not among them, so "Name : x" is refused,
// as is a continuation line that begins with a space.
bool IsTokenChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Reads the reply off a connection within its bounds.
class ReplyReader {
 public:
  // Keeps a reference, so the connection must outlive the reader.
  explicit ReplyReader(Connection& connection) : connection_(connection) {}

  void Read(HttpExchange::Reply& reply) {
    int status = 0;
    // Interim (1xx) replies come before the real one; they share the header bounds.
    do {
      status = ReadStatusLine();
      // Drops the headers of an interim reply, while headCount_ and headBytes_ run on, so endless
      // interim replies still hit the bounds.
      reply.headers.clear();
      ReadHeaders(reply.headers);
    } while (status >= 100 && status < 200);
    reply.result.status = status;
    // These statuses have no body by definition; reading on would wait for bytes that need not
    // come.
    if (status == 204 || status == 304) return;
    ReadBody(reply);
  }

 private:
  // The next line without its line end. Lines of the head count against the header bounds.
  std::string_view Line(const char* what) {
    // The returned view points into buffer_ and holds only until the next call that may refill it,
    // so callers copy what they keep.
    while (true) {
      std::size_t end = buffer_.find('\n', position_);
      if (end != std::string::npos) {
        std::size_t length = end + 1 - position_;
        headBytes_ += length;
        if (headBytes_ > Http::kMaxHeaderBytes) HeadTooLong();
        std::string_view line(buffer_.data() + position_, end - position_);
        position_ = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return line;
      }
      // Stops a line that has no end yet as soon as it would break the bound, instead of buffering
      // it further.
      if (headBytes_ + (buffer_.size() - position_) > Http::kMaxHeaderBytes) HeadTooLong();
      if (!More(Http::kMaxHeaderBytes))
        throw ExchangeError(std::string("connection closed before the ") + what + " ended");
    }
  }

  [[noreturn]] static void HeadTooLong() {
    throw ExchangeError("reply headers longer than " + std::to_string(Http::kMaxHeaderBytes) + " bytes");
  }

  bool More(std::size_t most) {
    // Drops what has been consumed before reading more. A partly used buffer is shifted only past
    // 65536 bytes, which saves moving the rest on each read. Either way views into buffer_ become
    // invalid.
    if (position_ > 0 && position_ == buffer_.size()) {
      buffer_.clear();
      position_ = 0;
    } else if (position_ > 65536) {
      buffer_.erase(0, position_);
      position_ = 0;
    }
    return connection_.ReadSome(buffer_, most);
  }

  int ReadStatusLine() {
    std::string_view line = Line("status line");
    // "HTTP/1.1 200 OK"; the reason may be empty.
    if (line.size() < 12 || !line.starts_with("HTTP/1.") || line[8] != ' ' || !AllDigits(line.substr(9, 3)) ||
        (line.size() > 12 && line[12] != ' ')) {
      throw ExchangeError("malformed status line");
    }
    return std::stoi(std::string(line.substr(9, 3)));
  }

  void ReadHeaders(std::vector<std::pair<std::string, std::string>>& headers) {
    while (true) {
      std::string_view line = Line("reply headers");
      if (line.empty()) return;
      // The count covers interim replies, the real headers and chunked trailers together.
      if (++headCount_ > Http::kMaxHeaderCount) {
        throw ExchangeError("reply has more than " + std::to_string(Http::kMaxHeaderCount) + " header lines");
      }
      std::size_t colon = line.find(':');
      std::string_view name = line.substr(0, colon);
      if (colon == std::string_view::npos || name.empty() ||
          !std::all_of(name.begin(), name.end(), IsTokenChar)) {
        throw ExchangeError("malformed reply header line");
      }
      headers.emplace_back(Lower(name), std::string(TrimSpaces(line.substr(colon + 1))));
    }
  }

  void ReadBody(HttpExchange::Reply& reply) {
    std::optional<std::uint64_t> length;
    bool chunked = false;
    for (const auto& [name, value] : reply.headers) {
      if (name == "transfer-encoding") {
        std::string coding = Lower(value);
        std::size_t comma = coding.rfind(',');
        if (TrimSpaces(comma == std::string::npos ? coding : std::string_view(coding).substr(comma + 1)) !=
            "chunked") {
          throw ExchangeError("unsupported transfer coding \"" + value + "\"");
        }
        chunked = true;
      } else if (name == "content-length") {
        // Eighteen digits at most, so the number always fits 64 bits and stoull cannot throw.
        if (!AllDigits(value) || value.size() > 18)
          throw ExchangeError("malformed Content-Length \"" + value + "\"");
        std::uint64_t parsed = std::stoull(value);
        // Repeated headers are accepted while they agree; otherwise the end of the body would be
        // ambiguous.
        if (length && *length != parsed) throw ExchangeError("conflicting Content-Length headers");
        length = parsed;
      }
    }
    std::string& body = reply.result.text;
    // Chunked framing wins over a Content-Length when both are present.
    if (chunked) {
      ReadChunks(body);
    } else if (length) {
      if (*length > Http::kMaxReplyBytes) TooLong();
      AppendExactly(body, static_cast<std::size_t>(*length));
    } else {
      // Without a length, the body runs to the end of the connection.
      body.assign(buffer_, position_, std::string::npos);
      position_ = buffer_.size();
      while (true) {
        buffer_.clear();
        position_ = 0;
        // Asks for one byte more than the bound leaves. With exactly 16777216 bytes held it asks
        // for 1: the end of the stream means the body just fits, a byte means it is too long.
        if (!connection_.ReadSome(buffer_, Http::kMaxReplyBytes + 1 - body.size())) break;
        if (body.size() + buffer_.size() > Http::kMaxReplyBytes) TooLong();
        body += buffer_;
      }
    }
  }

  void ReadChunks(std::string& body) {
    while (true) {
      std::string_view line = ChunkLine();
      // Anything after a semicolon is dropped: "1a;x=1" gives "1a", a chunk of 26 bytes. Eight hex
      // digits at most keep the number within 32 bits.
      std::string_view size = TrimSpaces(line.substr(0, line.find(';')));
      if (size.empty() || size.size() > 8 || !std::all_of(size.begin(), size.end(), [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c));
          })) {
        throw ExchangeError("malformed chunk size");
      }
      const auto chunk = static_cast<std::size_t>(std::stoul(std::string(size), nullptr, 16));
      if (chunk == 0) break;
      // Checked against the announced size, before any of the chunk is read.
      if (body.size() + chunk > Http::kMaxReplyBytes) TooLong();
      AppendExactly(body, chunk);
      // The line end after a chunk's data is not part of its size, so it is taken separately and
      // must be exact.
      std::string end;
      AppendExactly(end, 2);
      if (end != "\r\n") throw ExchangeError("malformed chunk end");
    }
    // Trailer fields, bounded like headers; none is used.
    std::vector<std::pair<std::string, std::string>> trailers;
    ReadHeaders(trailers);
  }

  // The next count bytes, what is buffered first, the rest read straight into out so that a
  // long body is held once.
  void AppendExactly(std::string& out, std::size_t count) {
    // Once the loop below starts, buffer_ is used up, so reading past it keeps the bytes in order.
    // It asks for no more than is left, so what follows the body stays on the connection.
    const std::size_t buffered = std::min(count, buffer_.size() - position_);
    out.append(buffer_, position_, buffered);
    position_ += buffered;
    for (std::size_t left = count - buffered; left > 0;) {
      const std::size_t before = out.size();
      if (!connection_.ReadSome(out, left))
        throw ExchangeError("connection closed before the reply body ended");
      left -= out.size() - before;
    }
  }

  // Like Line, but outside the header bounds, which many small chunks would exhaust: 16384 chunks
  // of 1 KiB have size lines of 5 bytes ("400" and the line end), 81920 bytes against a limit of
  // 65536.
  std::string_view ChunkLine() {
    while (true) {
      std::size_t end = buffer_.find('\n', position_);
      if (end != std::string::npos) {
        std::string_view line(buffer_.data() + position_, end - position_);
        position_ = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return line;
      }
      if (buffer_.size() - position_ > 1024) throw ExchangeError("malformed chunk size");
      if (!More(1024)) throw ExchangeError("connection closed before the reply body ended");
    }
  }

  [[noreturn]] static void TooLong() {
    throw ExchangeError("reply longer than " + std::to_string(Http::kMaxReplyBytes) + " bytes");
  }

  Connection& connection_;
  std::string buffer_;
  // Start of the unread part of buffer_; never beyond its size.
  std::size_t position_ = 0;
  std::size_t headBytes_ = 0;
  std::size_t headCount_ = 0;
};

// "Connection: close" fits a connection used once, and lets a body without a length end with the
// stream. A POST without a body still states a length of 0.
std::string RequestHead(const HttpExchange::Request& request, const Origin& origin) {
  std::string head = request.method + " " + request.target + " HTTP/1.1\r\n";
  head += "Host: " + origin.hostHeader + "\r\n";
  head += "Accept: */*\r\nConnection: close\r\nUser-Agent: qv\r\n";
  if (request.method == "POST" || !request.body.empty()) {
    if (!request.contentType.empty()) head += "Content-Type: " + request.contentType + "\r\n";
    head += "Content-Length: " + std::to_string(request.body.size()) + "\r\n";
  }
  head += "\r\n";
  return head;
}

}  // namespace

// Returns the first match, or null. The comparison is exact, so a name with capitals finds
// nothing. The pointer is into headers and lasts only while they stay unchanged.
const std::string* HttpExchange::Reply::Header(std::string_view lowerCaseName) const {
  for (const auto& [name, value] : headers)
    if (name == lowerCaseName) return &value;
  return nullptr;
}

HttpExchange::Reply HttpExchange::Run(const Request& request, int cancelFd) {
  Reply reply;
  try {
    // Taken before anything else, so the total covers every step that follows.
    const auto deadline = Clock::now() + request.timeouts.total;
    Origin origin = ParseOrigin(request.origin);
    Connection connection(cancelFd, deadline, request.timeouts);
    connection.Open(origin, request.trustedCertificates);
    connection.WriteAll(RequestHead(request, origin));
    connection.WriteAll(request.body);
    ReplyReader reader(connection);
    reader.Read(reply);
  } catch (const std::exception& e) {
    // A failure part-way may leave a status, headers or half a body behind; they are cleared so
    // that status 0 reliably means no whole reply. The connection is already closed here, as
    // leaving the try block destroyed it.
    reply.result.isError = true;
    reply.result.status = 0;
    reply.result.text.clear();
    reply.result.error = e.what();
    reply.headers.clear();
    return reply;
  }
  HttpResult& result = reply.result;
  // Redirects are not followed, so a 302 ends here as an error reading "status 302", with its
  // headers and body kept.
  result.isError = result.status < 200 || result.status > 299;
  result.error = result.isError ? "status " + std::to_string(result.status) : "";
  return reply;
}

}  // namespace engine
