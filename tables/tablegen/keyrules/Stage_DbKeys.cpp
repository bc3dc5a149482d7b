#include "tables/tablegen/KeyRule.h"

namespace qv::tablegen {
namespace {

// Stage 10 of every theme, and stage 5 of the first theme of each difficulty, have two maps.
int MapCount(int theme, int stage) {
  if (stage == 10) return 2;
  if (stage == 5 && (theme == 1 || theme == 101 || theme == 1001)) return 2;
  return 3;
}

// The tower maps first; then by theme (easy, normal, hard), stages 1 to 10 and, on the easy
// themes only, stage 0 last; maps from 1.
std::vector<std::string> StageKeys() {
  std::vector<std::string> keys = {"Dungeon_01", "Dungeon_02"};
  for (int offset : {0, 100, 1000}) {
    for (int base = 1; base <= 4; ++base) {
      int theme = offset + base;
      std::vector<int> stages = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
      if (offset == 0) stages.push_back(0);
      for (int stage : stages)
        for (int map = 1; map <= MapCount(theme, stage); ++map)
          keys.push_back("Stage_" + std::to_string(theme) + "_" + std::to_string(stage) + "_" +
                         std::to_string(map));
    }
  }
  return keys;
}

const bool registered = RegisterKeyRule("StageKeys", StageKeys);

}  // namespace
}  // namespace qv::tablegen
