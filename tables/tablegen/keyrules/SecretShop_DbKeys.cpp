/*
 * Registers the rule that lists the 38 shop keys in number order, giving SecretShop_Item_01 the
 * rowIds value 0.
 */
#include "tables/tablegen/KeyRule.h"

namespace qv::tablegen {
namespace {

// "SecretShop_Item_01" to "SecretShop_Item_38".
std::vector<std::string> SecretShopKeys() {
  std::vector<std::string> keys;
  for (int n = 1; n <= 38; ++n) keys.push_back(ContentKeys::SecretShop(n));
  return keys;
}

const bool registered = RegisterKeyRule("SecretShopKeys", SecretShopKeys);

}  // namespace
}  // namespace qv::tablegen
