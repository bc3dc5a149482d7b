#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// One batch of a wave: the mob codes in spawn order and the level all of them fight at.
struct MyMobData {
  std::vector<std::string> MobCodeList;
  std::int32_t MobLv = 0;
};

}  // namespace qv
