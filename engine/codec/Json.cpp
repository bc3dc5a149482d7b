#include "engine/codec/Json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {

std::string Json::Dump(const OrderedJson& value) {
  return value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

std::optional<OrderedJson> Json::Parse(std::string_view text, std::string* error) {
  // The parser takes a NUL byte for the end of the text, so a document followed by a NUL and
  // anything at all would read as the document alone. No JSON text holds a raw NUL.
  if (std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    if (error) *error = "NUL byte at offset " + std::to_string(nul);
    return std::nullopt;
  }
  try {
    return OrderedJson::parse(text.begin(), text.end());
  } catch (const OrderedJson::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

std::string Json::FloatText(float value) {
  if (!std::isfinite(value)) return "0";
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return "0";
  return std::string(buffer, end);
}

OrderedJson Json::FromFloat(float value) {
  if (!std::isfinite(value)) return 0.0;
  // The shortest float text read as a double prints back as that same short text, and the
  // double narrows to the original float; the check guards the rare double-rounding case.
  std::string text = FloatText(value);
  double wide = std::strtod(text.c_str(), nullptr);
  if (static_cast<float>(wide) != value) wide = static_cast<double>(value);
  return wide;
}

float Json::ToFloat(const OrderedJson& value) {
  if (!value.is_number()) return 0.0f;
  return static_cast<float>(value.get<double>());
}

}  // namespace engine
