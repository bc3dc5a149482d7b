#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Base64 with the standard alphabet and "=" padding, on one line.
class Base64 {
 public:
  static std::string Encode(std::string_view bytes);
  // Strict: only the alphabet, a length that is a multiple of 4, at most two "=" at the very end
  // and zero bits behind the last character. Anything else (white space included) is rejected.
  static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace engine
