#pragma once

#include <string_view>
#include <vector>

namespace qv {

// Reading table codes ("Stage_3_2_1", "Crystal_010203"): their "_" parts and plain numbers.
// Codes may come from outside data, so both only read, never trust a part's shape.
class CodeParts {
 public:
  // The "_"-separated parts, empty ones kept ("a__b" gives "a", "", "b").
  static std::vector<std::string_view> Split(std::string_view code);
  // A whole number in plain digits; false for anything else (no sign, no blanks).
  static bool ReadNumber(std::string_view text, int& value);
};

}  // namespace qv
