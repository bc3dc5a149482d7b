#include "tables/tablegen/KeyRule.h"

namespace qv::tablegen {
namespace {

// "BlackSmith_Lv1" to "BlackSmith_Lv43": one row per smith level, no leading zeros.
std::vector<std::string> BlackSmithKeys() {
  std::vector<std::string> keys;
  for (int level = 1; level <= 43; ++level) keys.push_back(ContentKeys::BlackSmith(level));
  return keys;
}

const bool registered = RegisterKeyRule("BlackSmithKeys", BlackSmithKeys);

}  // namespace
}  // namespace qv::tablegen
