/*
 * Draws bytes from OpenSSL and makes unbiased bounded numbers of them. Failure is reported through
 * the result, so callers must check it before using a value.
 */
#include "engine/random/SecureRandom.h"

#include <openssl/rand.h>

#include <limits>

#include "engine/log/Log.h"

namespace engine {

bool SecureRandom::Bytes(void* buffer, std::size_t size) {
  if (size == 0) return true;
  // RAND_bytes takes its length as an int; a larger size would not survive the cast.
  if (size > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    Log::Error("SecureRandom: request too large");
    return false;
  }
  if (RAND_bytes(static_cast<unsigned char*>(buffer), static_cast<int>(size)) != 1) {
    Log::Error("SecureRandom: the system random source failed");
    return false;
  }
  return true;
}

std::optional<std::uint32_t> SecureRandom::Below(std::uint32_t span) {
  if (span == 0) return std::nullopt;
  // Values at or above the last whole multiple of span would favour the low results.
  const std::uint32_t limit =
      std::numeric_limits<std::uint32_t>::max() - std::numeric_limits<std::uint32_t>::max() % span;
  for (;;) {
    std::uint32_t v = 0;
    // A failed source ends the loop, so v is never used unfilled.
    if (!Bytes(&v, sizeof v)) return std::nullopt;
    if (v < limit) return v % span;
  }
}

}  // namespace engine
