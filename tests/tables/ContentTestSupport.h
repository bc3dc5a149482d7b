#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <regex>
#include <string>
#include <string_view>

#include "tables/TableCell.h"
#include "tables/TableRandom.h"
#include "tables/TableRegistry.h"
#include "tables/TableStore.h"

namespace qv::testing {

// Loads the shipped content and wakes the registry, as start-up does.
class ContentTables : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* dataDir = std::getenv("QV_DATA_DIR");
    ASSERT_NE(dataDir, nullptr);
    ASSERT_TRUE(TableStore::Load(dataDir));
    TableRegistry::Wake(TableStore::Tables());
  }
};

// A seeded stand-in for the game's random helpers.
class SeededRandom : public TableRandom {
 public:
  explicit SeededRandom(unsigned seed) : engine_(seed) {}

  int Range(int min, int max) override { return std::uniform_int_distribution<int>(min, max)(engine_); }

  int RangeToInt(std::string_view rangeText) override {
    const size_t cut = rangeText.find('~');
    float low = 0;
    float high = 0;
    if (!TableCell::TryParseReal(rangeText.substr(0, cut), low)) return 0;
    if (cut == std::string_view::npos) return static_cast<int>(std::nearbyint(low));
    if (!TableCell::TryParseReal(rangeText.substr(cut + 1), high)) return 0;
    const double value = std::uniform_real_distribution<double>(low, high)(engine_);
    return static_cast<int>(std::nearbyint(std::round(value * 10.0) / 10.0));
  }

 private:
  std::mt19937 engine_;
};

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
