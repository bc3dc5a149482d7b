#pragma once

#include <string_view>

namespace qv {

// The random source that the content draws take from their caller (the game's shared random
// helpers, or a seeded source in tests), so the draws stay deterministic for a given seed.
class TableRandom {
 public:
  virtual ~TableRandom() = default;
  // A whole number from min to max, both included, with equal chance.
  virtual int Range(int min, int max) = 0;
  // A range text as a whole number: a value between its two numbers rounded to one decimal,
  // then half to even; a single number gives itself.
  virtual int RangeToInt(std::string_view rangeText) = 0;
};

}  // namespace qv
