#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

// Packing of text for the server, a wire format every client shares:
// Base64( signed 32-bit little-endian character count | bzip2 stream of the ASCII bytes ).
// Characters above code 127 travel as "?"; callers turn other texts into ASCII first
// (SimpleScript::EncodingUTF).
class Zipper {
 public:
  // Largest text that unpacking accepts: a reply claiming more is refused rather than
  // allocated (the payloads are profiles, board files and record backups, far below this).
  static constexpr std::int32_t kMaxTextLength = 16 * 1024 * 1024;

  // sBuffer is UTF-8; the count is in UTF-16 units, each unit above 127 written as "?".
  static std::string ZipString(std::string_view sBuffer);
  // Exactly the claimed number of characters: NUL-padded when the stream holds fewer, cut when
  // it holds more; bytes above 127 read as "?". Empty, with a log line, when the text is not
  // Base64, holds fewer than 4 bytes, claims a negative or too large count, or its stream is
  // damaged; callers treat the payload as absent.
  static std::optional<std::string> UnzipString(std::string_view compbytes);
};

}  // namespace qv
