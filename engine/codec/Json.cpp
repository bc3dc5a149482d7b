#include "engine/codec/Json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace engine {

std::string Json::Dump(const OrderedJson& value) {
  return value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

std::optional<OrderedJson> Json::ParseFile(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "the file cannot be read";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), &error);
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

namespace {

// The double whose shortest text is the float's shortest text, so it prints back short.
double WideOf(float value) {
  if (!std::isfinite(value)) return 0.0;
  // Whole numbers below 2^24 are their own shortest text: nothing to convert.
  if (std::fabs(value) < 16777216.0f && std::trunc(value) == value) return static_cast<double>(value);
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  double wide = static_cast<double>(value);
  if (ec != std::errc()) return wide;
  double parsed = 0.0;
  // The shortest float text read as a double prints back as that same short text, and the
  // double narrows to the original float; the check guards the rare double-rounding case.
  if (std::from_chars(buffer, end, parsed).ec == std::errc() && static_cast<float>(parsed) == value)
    wide = parsed;
  return wide;
}

}  // namespace

void Json::AppendString(std::string& out, std::string_view text) {
  // Plain printable ASCII needs no escape and no UTF-8 check: most texts of a record.
  bool plain = true;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x80 || c == '"' || c == '\\') {
      plain = false;
      break;
    }
  }
  if (!plain) {
    out += Dump(OrderedJson(std::string(text)));
    return;
  }
  out += '"';
  out += text;
  out += '"';
}

void Json::AppendFloat(std::string& out, float value) {
  const double wide = WideOf(value);
  char buffer[64];
  char* end = ::nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, wide);
  out.append(buffer, end);
}

std::string Json::FloatText(float value) {
  if (!std::isfinite(value)) return "0";
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return "0";
  return std::string(buffer, end);
}

OrderedJson Json::FromFloat(float value) { return WideOf(value); }

float Json::ToFloat(const OrderedJson& value) {
  if (!value.is_number()) return 0.0f;
  return static_cast<float>(value.get<double>());
}

}  // namespace engine
