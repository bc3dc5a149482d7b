#include "tables/tablegen/KeyRule.h"

namespace qv::tablegen {
namespace {

// "Enchant_Lv_01_01" to "Enchant_Lv_05_10": item level first, then the enchant step.
std::vector<std::string> EnchantKeys() {
  std::vector<std::string> keys;
  for (int level = 1; level <= 5; ++level)
    for (int step = 1; step <= 10; ++step)
      keys.push_back("Enchant_Lv_" + Digits(level, 2) + "_" + Digits(step, 2));
  return keys;
}

const bool registered = RegisterKeyRule("EnchantKeys", EnchantKeys);

}  // namespace
}  // namespace qv::tablegen
