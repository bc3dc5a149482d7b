#include "engine/codec/Base64.h"

#include <array>
#include <cstdint>

namespace engine {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> MakeReverse() {
  std::array<int8_t, 256> table{};
  for (auto& entry : table) entry = -1;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
  return table;
}
constexpr std::array<int8_t, 256> kReverse = MakeReverse();

// Widened to 32 bits before shifting, so no shift runs in signed int.
constexpr uint32_t Byte(char c) { return static_cast<unsigned char>(c); }

}  // namespace

std::string Base64::Encode(std::string_view bytes) {
  // Written in place: a save's cipher text is about a megabyte, and a check of the capacity at
  // every character cost it a millisecond.
  std::string out((bytes.size() + 2) / 3 * 4, '=');
  char* to = out.data();
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    uint32_t v = (Byte(bytes[i]) << 16) | (Byte(bytes[i + 1]) << 8) | Byte(bytes[i + 2]);
    *to++ = kAlphabet[(v >> 18) & 63];
    *to++ = kAlphabet[(v >> 12) & 63];
    *to++ = kAlphabet[(v >> 6) & 63];
    *to++ = kAlphabet[v & 63];
  }
  std::size_t rest = bytes.size() - i;
  if (rest == 1) {
    uint32_t v = Byte(bytes[i]) << 16;
    *to++ = kAlphabet[(v >> 18) & 63];
    *to++ = kAlphabet[(v >> 12) & 63];
  } else if (rest == 2) {
    uint32_t v = (Byte(bytes[i]) << 16) | (Byte(bytes[i + 1]) << 8);
    *to++ = kAlphabet[(v >> 18) & 63];
    *to++ = kAlphabet[(v >> 12) & 63];
    *to++ = kAlphabet[(v >> 6) & 63];
  }
  return out;
}

std::optional<std::string> Base64::Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  if (!text.empty() && text.back() == '=') padding = 1;
  if (text.size() >= 2 && text[text.size() - 2] == '=') padding = 2;
  if (padding == 2 && text.back() != '=') return std::nullopt;  // "=x" at the end

  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    bool last = i + 4 == text.size();
    std::size_t digits = last ? 4 - padding : 4;
    uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      int value = 0;
      if (k < digits) {
        value = kReverse[static_cast<unsigned char>(text[i + k])];
        if (value < 0) return std::nullopt;
      }
      v = (v << 6) | static_cast<uint32_t>(value);
    }
    out += static_cast<char>((v >> 16) & 0xFF);
    if (digits >= 3) out += static_cast<char>((v >> 8) & 0xFF);
    if (digits == 4) out += static_cast<char>(v & 0xFF);
    // Bits that the padding drops must be zero, or two texts would decode to one value.
    if (digits == 3 && (v & 0xFF) != 0) return std::nullopt;
    if (digits == 2 && (v & 0xFFFF) != 0) return std::nullopt;
  }
  return out;
}

}  // namespace engine
