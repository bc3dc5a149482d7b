#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace qv::server {

// How many writes one address may make: a burst, then a steady rate (a token bucket per
// address). A burst of 0 turns the limit off.
struct WriteRate {
  int burst = 30;
  double perSecond = 0.5;
};

// Counts the writes of each address so that one client cannot flood the ranking or the board.
// Safe from many threads.
class WriteLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  explicit WriteLimiter(WriteRate rate) : rate_(rate) {}

  // True when the address may write now, and the write is counted; otherwise the seconds until
  // it may go into retryAfter.
  bool Allow(const std::string& address, int& retryAfter) { return Allow(address, Clock::now(), retryAfter); }
  bool Allow(const std::string& address, Clock::time_point now, int& retryAfter);

 private:
  struct Bucket {
    double tokens = 0;
    Clock::time_point last;
  };
  static constexpr std::size_t kPruneAbove = 10000;

  WriteRate rate_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace qv::server
