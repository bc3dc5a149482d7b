#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qv {

// Amounts the shops show on their labels ("1,000", "+100") are read back from the label text:
// every ",", "+" and space is removed and the rest must be a 32-bit decimal integer.
class ShopAmount {
 public:
  // Empty for a text that does not read so (nothing left, other characters, out of range).
  static std::optional<std::int32_t> Read(std::string_view text);
  // A price or a count: read, and at least 1.
  static std::optional<std::int32_t> ReadPositive(std::string_view text);
};

}  // namespace qv
