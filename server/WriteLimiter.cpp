/*
 * Limits writes with one token bucket per address, all kept in a map under a single mutex. Each
 * call refills the bucket for the time passed, up to the burst, then either takes one token or
 * reports the wait.
 */
#include "server/WriteLimiter.h"

#include <algorithm>
#include <cmath>

namespace qv::server {

bool WriteLimiter::Allow(const std::string& address, Clock::time_point now, int& retryAfter) {
  retryAfter = 0;
  if (rate_.burst <= 0) return true;
  const double burst = rate_.burst;
  std::lock_guard lock(mutex_);
  // Buckets that have filled up again say nothing a fresh one would not.
  if (buckets_.size() > kPruneAbove) {
    std::erase_if(buckets_, [&](const auto& item) {
      double idle = std::chrono::duration<double>(now - item.second.last).count();
      return item.second.tokens + idle * rate_.perSecond >= burst;
    });
  }
  auto [it, fresh] = buckets_.try_emplace(address, Bucket{burst, now});
  Bucket& bucket = it->second;
  if (!fresh) {
    // The time is read before the lock is taken, so a thread can arrive with an earlier time than
    // the stored one; the clamp keeps that from draining tokens.
    double elapsed = std::max(0.0, std::chrono::duration<double>(now - bucket.last).count());
    bucket.tokens = std::min(burst, bucket.tokens + elapsed * rate_.perSecond);
    bucket.last = now;
  }
  if (bucket.tokens >= 1) {
    bucket.tokens -= 1;
    return true;
  }
  // Rounded up to whole seconds: with 0.25 tokens at 0.5 per second, 0.75 / 0.5 = 1.5 becomes 2. A
  // rate of zero would divide by zero, so a fixed wait is given.
  retryAfter =
      rate_.perSecond > 0 ? static_cast<int>(std::ceil((1 - bucket.tokens) / rate_.perSecond)) : 3600;
  return false;
}

}  // namespace qv::server
