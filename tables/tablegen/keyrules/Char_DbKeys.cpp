#include "tables/tablegen/KeyRule.h"

namespace qv::tablegen {
namespace {

// Base code, "_Lv" and the level without leading zeros; every character has levels 1 to 60.
std::vector<std::string> CharKeys() {
  std::vector<std::string> keys;
  for (int c = 1; c <= 5; ++c)
    for (int level = 1; level <= 60; ++level)
      keys.push_back("Char_" + Digits(c, 2) + "_Lv" + std::to_string(level));
  return keys;
}

const bool registered = RegisterKeyRule("CharKeys", CharKeys);

}  // namespace
}  // namespace qv::tablegen
