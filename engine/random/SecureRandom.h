#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace engine {

// Random numbers from the operating system's cryptographic source (OpenSSL), for values that
// must not be guessable (coupon codes). Not seeded and never repeatable; use Random for play.
class SecureRandom {
 public:
  // Fills the buffer; false (with an error line) when the source failed.
  static bool Bytes(void* buffer, std::size_t size);
  // Uniform in [0, span) without modulo bias; empty when the source failed or span is 0.
  static std::optional<std::uint32_t> Below(std::uint32_t span);
};

}  // namespace engine
