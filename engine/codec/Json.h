#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using OrderedJson = nlohmann::ordered_json;

// JSON helpers over nlohmann::ordered_json: key order is kept as written.
class Json {
 public:
  // Compact (no spaces, no line breaks), UTF-8 kept as is; invalid UTF-8 becomes U+FFFD.
  static std::string Dump(const OrderedJson& value);
  // Empty on malformed text; error (when given) says where.
  static std::optional<OrderedJson> Parse(std::string_view text, std::string* error = nullptr);
  // The whole file parsed; empty with the reason when it cannot be read or is malformed.
  static std::optional<OrderedJson> ParseFile(const std::filesystem::path& file, std::string& error);

  // A number whose text is the shortest one that reads back as the same float ("0.1", not
  // "0.10000000149011612").
  static OrderedJson FromFloat(float value);
  // The float a JSON number reads as; 0 for anything that is not a number.
  static float ToFloat(const OrderedJson& value);
  // Shortest text that reads back as the same float (non-finite values give "0").
  static std::string FloatText(float value);

  // Pieces of compact JSON text, spelled exactly as Dump spells them, for writers that go
  // straight from their data to the text without building a tree first.
  static void AppendString(std::string& out, std::string_view text);
  // A real written as FromFloat makes it and Dump writes it ("0.1", "3.0").
  static void AppendFloat(std::string& out, float value);
};

}  // namespace engine
