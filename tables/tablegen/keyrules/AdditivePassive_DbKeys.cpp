/*
 * Registers, during static initialisation, a rule that lists 18 keys, Item_010101 to Item_010603,
 * so that ReadSchema can find it by name.
 */
#include "tables/tablegen/KeyRule.h"

namespace qv::tablegen {
namespace {

// "Item_01" + 01..06 + 01..03, the first number varying slowest.
std::vector<std::string> AdditivePassiveKeys() {
  std::vector<std::string> keys;
  for (int kind = 1; kind <= 6; ++kind)
    for (int level = 1; level <= 3; ++level) keys.push_back("Item_01" + Digits(kind, 2) + Digits(level, 2));
  return keys;
}

const bool registered = RegisterKeyRule("AdditivePassiveKeys", AdditivePassiveKeys);

}  // namespace
}  // namespace qv::tablegen
