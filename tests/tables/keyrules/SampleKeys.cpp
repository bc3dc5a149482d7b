#include "tables/tablegen/KeyRule.h"

namespace qv::tablegen {
namespace {

// "Slime_01", "Slime_02", "Slime_03", then "Orc_01", "Orc_02", "Orc_03".
std::vector<std::string> SampleKeys() {
  std::vector<std::string> keys;
  for (const char* family : {"Slime", "Orc"})
    for (int n = 1; n <= 3; ++n) keys.push_back(std::string(family) + "_" + Digits(n, 2));
  return keys;
}

const bool registered = RegisterKeyRule("SampleKeys", SampleKeys);

}  // namespace
}  // namespace qv::tablegen
