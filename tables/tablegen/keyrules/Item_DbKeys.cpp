/*
 * Lists 130 item keys in one fixed run and registers the rule for ReadSchema: 41 plain items, 32
 * crystals, 24 weapons, 21 shields and 12 accessories. A key added in the middle shifts the rowIds
 * value of those after it.
 */
#include "tables/tablegen/KeyRule.h"

namespace qv::tablegen {
namespace {

// Plain items by their listed numbers, then crystals (group 01..08, level 00..03), weapons and
// shields from 000000, accessories from 000001.
std::vector<std::string> ItemKeys() {
  std::vector<std::string> keys;
  const int items[] = {1,   2,   3,   4,   5,   20,  21,  22,  30,  31,  40,  41,  42,  43,
                       44,  45,  46,  47,  48,  49,  50,  51,  52,  60,  61,  101, 102, 201,
                       202, 301, 302, 401, 402, 403, 410, 411, 500, 501, 510, 600, 650};
  for (int n : items) keys.push_back("Item_" + Digits(n, 6));
  // These are the same 32 strings, in the same order, that CrystalKeys makes, so change both
  // together.
  for (int group = 1; group <= 8; ++group)
    for (int level = 0; level <= 3; ++level)
      keys.push_back("Crystal_01" + Digits(group, 2) + Digits(level, 2));
  for (int n = 0; n <= 23; ++n) keys.push_back("Weapon_" + Digits(n, 6));
  for (int n = 0; n <= 20; ++n) keys.push_back("Shield_" + Digits(n, 6));
  for (int n = 1; n <= 12; ++n) keys.push_back("Accessori_" + Digits(n, 6));
  return keys;
}

const bool registered = RegisterKeyRule("ItemKeys", ItemKeys);

}  // namespace
}  // namespace qv::tablegen
