#include "tables/tablegen/KeyRule.h"

namespace qv::tablegen {
namespace {

// "Crystal_01" + kind 01..08 + crystal level 00..03, the kind varying slowest.
std::vector<std::string> CrystalKeys() {
  std::vector<std::string> keys;
  for (int kind = 1; kind <= 8; ++kind)
    for (int level = 0; level <= 3; ++level)
      keys.push_back("Crystal_01" + Digits(kind, 2) + Digits(level, 2));
  return keys;
}

const bool registered = RegisterKeyRule("CrystalKeys", CrystalKeys);

}  // namespace
}  // namespace qv::tablegen
