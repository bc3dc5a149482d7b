/*
 * Reads typed values from form fields and keeps the first problem found. Each reader fetches its
 * text through Field, checks it, and returns either the value or, after a refusal, an empty string
 * or 0. Once a problem is stored, Field returns null and later readers fall through to those
 * defaults, so a caller can read several fields in a row and test Ok() before using them.
 */
#include "server/FormReader.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/codec/Utf8.h"

namespace qv::server {

namespace {

bool HasControl(std::string_view text) {
  for (char ch : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would count as below 0x20,
    // refusing text such as "é".
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) return true;
  }
  return false;
}

}  // namespace

// Null means missing or already refused. An absent field is a problem even for readers that allow
// an empty one.
const std::string* FormReader::Field(const char* name) {
  if (!Ok()) return nullptr;
  // Of a repeated field, the first counts.
  for (const auto& [key, value] : fields_)
    if (key == name) return &value;
  Refuse(name, "missing");
  return nullptr;
}

void FormReader::Refuse(const char* name, std::string_view why) {
  if (Ok()) problem_ = std::string(name) + ": " + std::string(why);
}

std::string FormReader::Text(const char* name, std::size_t maxBytes, bool listed, bool allowEmpty) {
  const std::string* value = Field(name);
  if (!value) return {};
  if (value->empty() && !allowEmpty) {
    Refuse(name, "empty");
  } else if (value->size() > maxBytes) {
    // The limit counts bytes, not characters: 12 bytes hold four three-byte characters.
    Refuse(name, "longer than " + std::to_string(maxBytes) + " bytes");
  } else if (!engine::Utf8::IsValid(*value)) {
    Refuse(name, "not UTF-8 text");
  } else if (listed && value->find_first_of("@$\r\n") != std::string::npos) {
    Refuse(name, "holds \"@\", \"$\" or a line break, which separate the records of a reply");
  } else if (HasControl(*value)) {
    // Line breaks end up here when listed is false, so Text refuses them either way; Document is
    // the reader that lets them through.
    Refuse(name, "holds a control character");
  } else {
    return *value;
  }
  return {};
}

std::string FormReader::Document(const char* name, std::size_t maxBytes, bool allowEmpty) {
  const std::string* value = Field(name);
  if (!value) return {};
  if (value->empty() && !allowEmpty) {
    Refuse(name, "empty");
  } else if (value->size() > maxBytes) {
    Refuse(name, "longer than " + std::to_string(maxBytes) + " bytes");
  } else if (value->find('\0') != std::string::npos) {
    // NUL is valid UTF-8, so the check below would not catch it.
    Refuse(name, "holds a NUL byte");
  } else if (!engine::Utf8::IsValid(*value)) {
    Refuse(name, "not UTF-8 text");
  } else {
    return *value;
  }
  return {};
}

std::string FormReader::OfCharacters(const char* name, std::size_t maxBytes, std::string_view allowed,
                                     std::string_view otherwise) {
  const std::string* value = Field(name);
  if (!value) return {};
  // Needs its own test, because find_first_not_of finds nothing wrong in an empty string.
  if (value->empty()) {
    Refuse(name, "empty");
  } else if (value->size() > maxBytes) {
    Refuse(name, "longer than " + std::to_string(maxBytes) + " bytes");
  } else if (value->find_first_not_of(allowed) != std::string::npos) {
    Refuse(name, otherwise);
  } else {
    return *value;
  }
  return {};
}

// Checks the alphabet only: "A=A" passes, so length and padding are left to the decoding.
std::string FormReader::Packed(const char* name, std::size_t maxBytes) {
  return OfCharacters(name, maxBytes,
                      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=", "not Base64 text");
}

std::string FormReader::Code(const char* name, std::size_t maxBytes) {
  return OfCharacters(name, maxBytes, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
                      "holds characters other than letters and digits");
}

std::string FormReader::Country(const char* name) {
  const std::string* value = Field(name);
  if (!value) return {};
  if (*value == "krw" || *value == "jpy" || *value == "usd") return *value;
  Refuse(name, "not one of \"krw\", \"jpy\", \"usd\"");
  return {};
}

std::int64_t FormReader::Integer(const char* name, std::int64_t min, std::int64_t max) {
  const std::string* value = Field(name);
  if (!value) return 0;
  std::int64_t number = 0;
  const char* end = value->data() + value->size();
  auto [ptr, ec] = std::from_chars(value->data(), end, number);
  // from_chars stops at the first character it cannot use, so "12a" gives 12 with ptr short of end
  // and is refused. A leading space or plus sign and a value beyond 64 bits set ec instead.
  if (value->empty() || ec != std::errc() || ptr != end) {
    Refuse(name, "not a whole number");
  } else if (number < min || number > max) {
    Refuse(name, "outside " + std::to_string(min) + " to " + std::to_string(max));
  } else {
    return number;
  }
  // 0 can also be a valid value, so only Ok() tells the two apart.
  return 0;
}

double FormReader::Decimal(const char* name, double min, double max) {
  const std::string* value = Field(name);
  if (!value) return 0;
  double number = 0;
  const char* end = value->data() + value->size();
  auto [ptr, ec] = std::from_chars(value->data(), end, number, std::chars_format::fixed);
  // The fixed format takes no exponent, so "1e3" stops at the "e" and is refused. "inf" and "nan"
  // do parse, which is why isfinite is tested; NaN would also slip past both range comparisons
  // below.
  if (value->empty() || ec != std::errc() || ptr != end || !std::isfinite(number)) {
    Refuse(name, "not a decimal number");
  } else if (number < min || number > max) {
    Refuse(name, "out of range");
  } else {
    return number;
  }
  return 0;
}

}  // namespace qv::server
