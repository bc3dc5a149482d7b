#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// UTF-8 text to and from code points and UTF-16 units (the unit the game counts characters in).
class Utf8 {
 public:
  // Code points that are not Unicode scalar values (surrogates, above U+10FFFF) become U+FFFD.
  static std::string Encode(std::u32string_view codePoints);
  // Strict: empty for overlong forms, surrogates, values above U+10FFFF and cut sequences.
  static std::optional<std::u32string> Decode(std::string_view bytes);
  static bool IsValid(std::string_view bytes);
  // Every invalid sequence becomes U+FFFD, the way a lenient decoder reads bytes as text.
  static std::string Repair(std::string_view bytes);

  // Unpaired surrogates become U+FFFD.
  static std::string FromUtf16(std::u16string_view units);
  // Invalid sequences become U+FFFD.
  static std::u16string ToUtf16(std::string_view bytes);
};

}  // namespace engine
