#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <string_view>

#include "engine/random/Random.h"
#include "tables/TableCell.h"
#include "tables/TableRegistry.h"
#include "tests/tables/ContentTables.h"

namespace qv::testing {

// Loads the shipped content and wakes the registry, as start-up does.
class ContentTables : public ::testing::Test {
 protected:
  void SetUp() override { LoadContentTables(); }
};

// A range text as a whole number, as the game's range helpers turn it: a value between its two
// numbers rounded to one decimal, then half to even; one number gives itself.
inline int RangeToInt(std::string_view rangeText) {
  const size_t cut = rangeText.find('~');
  float low = 0;
  float high = 0;
  if (!TableCell::TryParseReal(rangeText.substr(0, cut), low)) return 0;
  if (cut == std::string_view::npos) return static_cast<int>(std::nearbyint(low));
  if (!TableCell::TryParseReal(rangeText.substr(cut + 1), high)) return 0;
  const float value = engine::Random::Range(low, high);
  return static_cast<int>(std::nearbyint(std::round(value * 10.0f) / 10.0f));
}

// The cell forms of the content.
inline bool IsItemCode(const std::string& text) {
  static const std::regex form("(Item|Crystal|Weapon|Shield|Accessori)_[0-9]{6}");
  return std::regex_match(text, form);
}

inline bool IsRangeText(const std::string& text) {
  static const std::regex form("-?[0-9]+(\\.[0-9]+)?(~-?[0-9]+(\\.[0-9]+)?)?");
  return std::regex_match(text, form);
}

// An item code, then a whole count or a range in parentheses: "Item_000020(3~5)".
inline bool IsRewardEntry(const std::string& text) {
  const size_t open = text.find('(');
  if (open == std::string::npos || text.back() != ')') return false;
  return IsItemCode(text.substr(0, open)) && IsRangeText(text.substr(open + 1, text.size() - open - 2));
}

inline bool IsStageMapOneCode(const std::string& text) {
  static const std::regex form("Stage_(1|2|3|4|101|102|103|104|1001|1002|1003|1004)_([1-9]|10)_1");
  return std::regex_match(text, form);
}

}  // namespace qv::testing
