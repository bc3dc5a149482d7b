/*
 * Turns text into a Base64 payload of a length followed by a compressed stream, and back.
 * Unpacking undoes the packing steps in reverse and checks the outcome of each before starting the
 * next; Refuse gives every failure the same shape, a log line and an empty result. The length is
 * checked before decompression, because it is passed on as the expected size.
 */
#include "core/Zipper.h"

#include <limits>

#include "engine/codec/Base64.h"
#include "engine/codec/Bzip2.h"
#include "engine/codec/Utf8.h"
#include "engine/log/Log.h"

namespace qv {

namespace {

std::nullopt_t Refuse(std::string_view why) {
  engine::Log::Warning("Zipper: cannot unpack the text: " + std::string(why));
  return std::nullopt;
}

}  // namespace

std::string Zipper::ZipString(std::string_view sBuffer) {
  const std::u16string units = engine::Utf8::ToUtf16(sBuffer);
  // The length field is a signed 32-bit number, so a longer text has no valid header. The caller
  // gets an empty string, not an encoded empty text.
  if (units.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    engine::Log::Error("Zipper: a text of " + std::to_string(units.size()) + " characters cannot be packed");
    return {};
  }
  std::string ascii;
  ascii.reserve(units.size());
  for (char16_t unit : units) ascii.push_back(unit > 127 ? '?' : static_cast<char>(unit));

  const auto n = static_cast<std::uint32_t>(units.size());
  std::string packed;
  // Lowest byte first whatever the machine's byte order: 300 is 0x012C and is written as 2C 01 00
  // 00.
  for (int shift = 0; shift < 32; shift += 8) packed.push_back(static_cast<char>((n >> shift) & 0xFF));
  packed += engine::Bzip2::Compress(ascii, 9);
  return engine::Base64::Encode(packed);
}

std::optional<std::string> Zipper::UnzipString(std::string_view compbytes) {
  // The server's text may come with line breaks or spaces; they are no part of Base64.
  std::string text;
  text.reserve(compbytes.size());
  for (char c : compbytes)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') text.push_back(c);

  const std::optional<std::string> bytes = engine::Base64::Decode(text);
  if (!bytes) return Refuse("not Base64");
  if (bytes->size() < 4) return Refuse("fewer than 4 bytes");
  std::uint32_t raw = 0;
  // The cast to unsigned char keeps a byte above 127 from being sign-extended over the higher
  // bits.
  for (std::size_t i = 0; i < 4; ++i)
    raw |= static_cast<std::uint32_t>(static_cast<unsigned char>((*bytes)[i])) << (8 * i);
  const auto n = static_cast<std::int32_t>(raw);
  // Must come before the casts to size_t below, where a negative length would turn into an
  // enormous one.
  if (n < 0) return Refuse("negative length " + std::to_string(n));
  if (n > kMaxTextLength)
    return Refuse("length " + std::to_string(n) + " is above the limit of " + std::to_string(kMaxTextLength));

  engine::Bzip2::Result stream =
      engine::Bzip2::Decompress(std::string_view(*bytes).substr(4), static_cast<std::size_t>(n));
  if (!stream.ok) return Refuse(stream.error);
  std::string result = std::move(stream.data);
  for (char& c : result)
    if (static_cast<unsigned char>(c) > 127) c = '?';
  result.resize(static_cast<std::size_t>(n), '\0');
  return result;
}

}  // namespace qv
