/*
 * Accepts plain TCP connections on a loopback port and plays scripted bytes to each client after
 * reading one request. One thread accepts, and each connection gets its own thread running Serve:
 * read, record the request line, copy the script, play it, close. A mutex guards the script, the
 * records, the thread list and the open sockets. Shutdown reaches blocked threads in three ways: a
 * pipe wakes poll, a condition variable ends pauses and a socket shutdown breaks sends.
 */
#include "engine/testing/RawHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace engine {

struct RawHttpServer::Impl {
  int listener = -1;
  // The destructor writes one byte that is never read, so the read end stays readable and wakes
  // every thread polling it, not just the first.
  int stopPipe[2] = {-1, -1};
  int port = 0;
  std::thread acceptor;
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  bool stopping = false;
  std::vector<RawStep> script;
  std::vector<std::string> requestLines;
  std::vector<std::thread> connections;
  std::vector<int> openFds;

  // Waits for fd to turn readable; false when the server stops or nothing came for 5 s.
  bool WaitReadable(int fd) const {
    pollfd watched[2] = {{fd, POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
    int ready = poll(watched, 2, 5000);
    // Any event on fd counts, not only POLLIN: after a hangup or error the following recv returns
    // at once and reports it.
    return ready > 0 && !(watched[1].revents & POLLIN) && watched[0].revents != 0;
  }

  // The request's head and its Content-Length body; its first line, or empty.
  std::string ReadRequest(int fd) const {
    std::string data;
    std::size_t headEnd = std::string::npos;
    char chunk[8192];
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
      if (!WaitReadable(fd)) return "";
      ssize_t n = recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0) return "";
      data.append(chunk, static_cast<std::size_t>(n));
    }
    std::size_t length = 0;
    std::string head = data.substr(0, headEnd);
    std::string lower = head;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); });
    if (std::size_t at = lower.find("\r\ncontent-length:"); at != std::string::npos) {
      // Lowercasing keeps positions, so an offset found in lower fits head. The pattern is 2 + 15
      // = 17 characters, and stoul skips the blank after it: "Content-Length: 5" gives 5.
      length = std::stoul(head.substr(at + 17));
    }
    while (data.size() < headEnd + 4 + length) {
      if (!WaitReadable(fd)) return "";
      ssize_t n = recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0) return "";
      data.append(chunk, static_cast<std::size_t>(n));
    }
    return head.substr(0, head.find("\r\n"));
  }

  bool SendAll(int fd, std::string_view bytes) const {
    while (!bytes.empty()) {
      // send may take only part of the bytes, hence the loop; MSG_NOSIGNAL makes a closed peer an
      // error return instead of a signal.
      ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }

  // False once the server stops.
  bool Pause(std::chrono::milliseconds pause) const {
    std::unique_lock lock(mutex);
    // wait_for returns the predicate's value, so a pause that ran its full length gives true.
    return !changed.wait_for(lock, pause, [&] { return stopping; });
  }

  bool Play(int fd, const RawStep& step) const {
    if (step.pauseEach) {
      for (std::size_t i = 0; i < step.times; ++i) {
        if (!SendAll(fd, step.bytes) || !Pause(step.pause)) return false;
      }
      return true;
    }
    // Repeats go out in blocks of about 64 KiB.
    const std::size_t perBlock = step.bytes.empty() ? 1 : std::max<std::size_t>(1, 65536 / step.bytes.size());
    std::string block;
    for (std::size_t i = 0; i < std::min(perBlock, step.times); ++i) block += step.bytes;
    // With 100 bytes and 1000 times, perBlock is 655: the first send carries 65500 bytes, the
    // second the remaining 345 repeats, 34500 bytes. A piece over 64 KiB goes out once per block.
    for (std::size_t sent = 0; sent < step.times;) {
      const std::size_t now = std::min(perBlock, step.times - sent);
      if (!SendAll(fd, std::string_view(block).substr(0, now * step.bytes.size()))) return false;
      sent += now;
    }
    return step.pause.count() == 0 || Pause(step.pause);
  }

  void Serve(int fd) {
    std::string line = ReadRequest(fd);
    std::vector<RawStep> steps;
    {
      std::lock_guard lock(mutex);
      // A request cut short leaves line empty; it is neither counted nor answered.
      if (!line.empty()) requestLines.push_back(line);
      steps = script;
    }
    changed.notify_all();
    if (!line.empty()) {
      for (const RawStep& step : steps)
        if (!Play(fd, step)) break;
    }
    // Close and removal happen under one lock, so the destructor cannot shut down a number in
    // openFds that the system has already given to another file.
    std::lock_guard lock(mutex);
    shutdown(fd, SHUT_RDWR);
    close(fd);
    std::erase(openFds, fd);
  }

  void Accept() {
    while (true) {
      pollfd watched[2] = {{listener, POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
      if (poll(watched, 2, -1) < 0) continue;
      if (watched[1].revents & POLLIN) return;
      int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      std::lock_guard lock(mutex);
      // A connection accepted after the destructor went through openFds would miss its shutdown,
      // so it is closed here.
      if (stopping) {
        close(fd);
        return;
      }
      openFds.push_back(fd);
      connections.emplace_back([this, fd] { Serve(fd); });
    }
  }
};

RawHttpServer::RawHttpServer() : impl_(std::make_unique<Impl>()) {
  Impl& impl = *impl_;
  std::signal(SIGPIPE, SIG_IGN);
  if (pipe2(impl.stopPipe, O_CLOEXEC) != 0) throw std::runtime_error("raw server: no pipe");
  impl.listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The zero port in address asks the system for a free one; getsockname then reads back which it
  // chose.
  if (impl.listener < 0 || bind(impl.listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(impl.listener, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      listen(impl.listener, 16) != 0) {
    throw std::runtime_error("raw server: cannot listen on 127.0.0.1");
  }
  impl.port = ntohs(address.sin_port);
  impl.acceptor = std::thread([&impl] { impl.Accept(); });
}

RawHttpServer::~RawHttpServer() {
  Impl& impl = *impl_;
  {
    std::lock_guard lock(impl.mutex);
    impl.stopping = true;
    // Wakes sends blocked on a client that neither reads nor hangs up.
    for (int fd : impl.openFds) shutdown(fd, SHUT_RDWR);
  }
  impl.changed.notify_all();
  char stop = 1;
  (void)!write(impl.stopPipe[1], &stop, 1);
  impl.acceptor.join();
  std::vector<std::thread> connections;
  {
    std::lock_guard lock(impl.mutex);
    // Serve takes the mutex on its way out, so joining while holding it would deadlock. With the
    // acceptor already joined, the list can no longer grow.
    connections.swap(impl.connections);
  }
  for (auto& connection : connections) connection.join();
  // The descriptors are closed last, as the threads may poll them until they end.
  close(impl.listener);
  for (int fd : impl.stopPipe) close(fd);
}

int RawHttpServer::Port() const { return impl_->port; }

std::string RawHttpServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }

void RawHttpServer::Script(std::vector<RawStep> steps) {
  // A connection copies the script after reading its request, so a change does not touch a reply
  // already in progress.
  std::lock_guard lock(impl_->mutex);
  impl_->script = std::move(steps);
}

std::vector<std::string> RawHttpServer::RequestLines() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requestLines;
}

bool RawHttpServer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(impl_->mutex);
  return impl_->changed.wait_for(lock, timeout, [&] { return impl_->requestLines.size() >= count; });
}

}  // namespace engine
