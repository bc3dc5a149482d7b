#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/codec/Url.h"

namespace qv::server {

// Reads the fields of one request and checks each against its rule. The first problem found is
// kept, so the reply and the log line can name the field; reads after a problem return empty.
class FormReader {
 public:
  explicit FormReader(const engine::FormFields& fields) : fields_(fields) {}

  // UTF-8 text without control characters. A listed text stands in replies that separate
  // records with "@" and fields with "$", so it may hold neither.
  std::string Text(const char* name, std::size_t maxBytes, bool listed, bool allowEmpty = false);
  // Any UTF-8 text up to the size (the record's JSON, a text file's content).
  std::string Document(const char* name, std::size_t maxBytes, bool allowEmpty);
  // Base64 text, as the game packs profiles and backups.
  std::string Packed(const char* name, std::size_t maxBytes);
  // Letters and digits.
  std::string Code(const char* name, std::size_t maxBytes);
  // "krw", "jpy" or "usd".
  std::string Country(const char* name = "countryCode");
  // Decimal digits with an optional sign, within the range.
  std::int64_t Integer(const char* name, std::int64_t min, std::int64_t max);
  // A decimal number such as "1234.5", within the range.
  double Decimal(const char* name, double min, double max);

  bool Ok() const { return problem_.empty(); }
  const std::string& Problem() const { return problem_; }

 private:
  // The raw value, or nothing (and the problem noted) when the field is missing.
  const std::string* Field(const char* name);
  void Refuse(const char* name, std::string_view why);
  // A non-empty value of only the allowed characters.
  std::string OfCharacters(const char* name, std::size_t maxBytes, std::string_view allowed,
                           std::string_view otherwise);

  const engine::FormFields& fields_;
  std::string problem_;
};

}  // namespace qv::server
