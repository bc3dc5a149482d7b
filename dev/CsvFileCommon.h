#pragma once

#include <array>

namespace qv {

// The characters that make a CSV column need quotes, the delimiter first and the quote second.
class CsvFileCommon {
 public:
  std::array<char, 4> SpecialChars{';', '"', '\r', '\n'};

  char Delimiter() const { return SpecialChars[0]; }
  void SetDelimiter(char c) { SpecialChars[0] = c; }
  char Quote() const { return SpecialChars[1]; }
  void SetQuote(char c) { SpecialChars[1] = c; }
};

}  // namespace qv
