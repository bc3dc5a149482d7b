/*
 * Converts between UTF-8, UTF-16 and code points, with Next reading and Append writing one UTF-8
 * character at a time. Decode and IsValid stop at the first invalid sequence, while Repair and
 * ToUtf16 put U+FFFD in its place and go on. Next moves forward by at least one byte even on
 * failure, which is what ends the loops of its callers.
 */
#include "engine/codec/Utf8.h"

#include <cstdint>

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void Append(std::string& out, char32_t cp) {
  // Surrogates and values above 0x10FFFF have no valid UTF-8 form. Replacing them here keeps the
  // output valid for every caller.
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // U+20AC takes this branch: 0x2, 0x02 and 0x2C become E2 82 AC.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Reads one code point at pos. On an invalid sequence returns false and advances past the
// longest invalid prefix (at least one byte), as the Unicode "maximal subpart" rule says.
bool Next(std::string_view bytes, std::size_t& pos, char32_t& cp) {
  // Unsigned, since a signed char from 0x80 up would be negative and miss the range tests. The
  // caller must make sure that pos is inside the text.
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  unsigned char b0 = byte(pos);
  if (b0 < 0x80) {
    cp = b0;
    ++pos;
    return true;
  }
  std::size_t length = 0;
  char32_t value = 0;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  // Starts at C2 because C0 and C1 could only begin overlong forms of values below 0x80.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    value = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    value = b0 & 0x0F;
    if (b0 == 0xE0) low = 0xA0;   // overlong
    if (b0 == 0xED) high = 0x9F;  // surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    value = b0 & 0x07;
    if (b0 == 0xF0) low = 0x90;   // overlong
    if (b0 == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    // Stray continuation bytes, C0, C1 and F5 upwards cannot start a character and are skipped
    // singly.
    ++pos;
    return false;
  }
  std::size_t i = 1;
  for (; i < length; ++i) {
    if (pos + i >= bytes.size()) break;
    unsigned char b = byte(pos + i);
    unsigned char lo = i == 1 ? low : 0x80;
    unsigned char hi = i == 1 ? high : 0xBF;
    // The offending byte is not consumed, since it may start the next character.
    if (b < lo || b > hi) break;
    value = (value << 6) | (b & 0x3F);
  }
  // Here i is the number of bytes accepted. For E2 82 41 it is 2, so the next call reads the 41 as
  // "A".
  pos += i;
  if (i < length) return false;
  cp = value;
  return true;
}

}  // namespace

std::string Utf8::Encode(std::u32string_view codePoints) {
  std::string out;
  out.reserve(codePoints.size());
  for (char32_t cp : codePoints) Append(out, cp);
  return out;
}

std::optional<std::u32string> Utf8::Decode(std::string_view bytes) {
  std::u32string out;
  // Enough for any input, as each code point takes at least one byte.
  out.reserve(bytes.size());
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    char32_t cp = 0;
    if (!Next(bytes, pos, cp)) return std::nullopt;
    out += cp;
  }
  return out;
}

bool Utf8::IsValid(std::string_view bytes) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    char32_t cp = 0;
    if (!Next(bytes, pos, cp)) return false;
  }
  return true;
}

std::string Utf8::Repair(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    char32_t cp = 0;
    // One U+FFFD per bad sequence: 61 E2 82 62 becomes "a", U+FFFD, "b". Next finishes before cp
    // is read, as the conditional operator orders them.
    Append(out, Next(bytes, pos, cp) ? cp : kReplacement);
  }
  return out;
}

std::string Utf8::FromUtf16(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      char32_t cp = 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      Append(out, cp);
      // Skips the low surrogate, which would otherwise be written again as U+FFFD.
      ++i;
    } else {
      Append(out, u);  // a lone surrogate becomes U+FFFD inside Append
    }
  }
  return out;
}

std::u16string Utf8::ToUtf16(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    char32_t cp = 0;
    // Next leaves cp untouched on failure, so it is set here.
    if (!Next(bytes, pos, cp)) cp = kReplacement;
    if (cp >= 0x10000) {
      // The 20 bits left are split in two halves: 0x1F600 becomes 0xF600, then 0x3D and 0x200, so
      // D83D DE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      // Fits one unit, and is never a surrogate because Next rejects those.
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

}  // namespace engine
