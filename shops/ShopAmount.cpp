/*
 * Turns label text back into numbers by dropping separators and parsing what is left as a whole.
 */
#include "shops/ShopAmount.h"

#include <charconv>
#include <string>

namespace qv {

std::optional<std::int32_t> ShopAmount::Read(std::string_view text) {
  std::string digits;
  for (const char c : text) {
    if (c != ',' && c != '+' && c != ' ') digits += c;
  }
  if (digits.empty()) return std::nullopt;
  std::int32_t value = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, value);
  // "12a" parses as 12 but stops at the letter, so it is refused; "-5" is read here and refused by
  // ReadPositive.
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::optional<std::int32_t> ShopAmount::ReadPositive(std::string_view text) {
  const std::optional<std::int32_t> value = Read(text);
  if (!value || *value < 1) return std::nullopt;
  return value;
}

}  // namespace qv
