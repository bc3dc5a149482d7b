#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Ordered name/value pairs of a form or a query; order is kept on the wire.
using FormFields = std::vector<std::pair<std::string, std::string>>;

// URL and form encoding of UTF-8 texts. Every byte outside the unreserved characters
// (A-Z a-z 0-9 - . _ ~) is escaped as %XX with upper-case hex digits.
class Url {
 public:
  // Space becomes "%20".
  static std::string Encode(std::string_view text);
  // Space becomes "+" (application/x-www-form-urlencoded).
  static std::string FormEncode(std::string_view text);
  // "%XX" becomes the byte; empty for a "%" not followed by two hex digits.
  static std::optional<std::string> Decode(std::string_view text);
  // As Decode, and "+" becomes a space.
  static std::optional<std::string> FormDecode(std::string_view text);

  // "name=value&name=value", both sides form-encoded.
  static std::string EncodeForm(const FormFields& fields);
  // Empty when a part does not decode. A part without "=" is a name with an empty value.
  static std::optional<FormFields> ParseForm(std::string_view body);
};

}  // namespace engine
