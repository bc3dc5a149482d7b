#include "tables/tablegen/KeyRule.h"

namespace qv::tablegen {
namespace {

// "Enchant_Lv_01_01" to "Enchant_Lv_05_10": item level first, then the enchant step.
std::vector<std::string> EnchantKeys() {
  std::vector<std::string> keys;
  for (int level = 1; level <= 5; ++level)
    for (int enchants = 0; enchants < 10; ++enchants) keys.push_back(ContentKeys::Enchant(level, enchants));
  return keys;
}

const bool registered = RegisterKeyRule("EnchantKeys", EnchantKeys);

}  // namespace
}  // namespace qv::tablegen
