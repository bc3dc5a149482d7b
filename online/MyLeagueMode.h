/*
 * Tells which kind of match a league stage request carries.
 */
#pragma once

#include <cstdint>

namespace qv {

enum class MyLeagueMode : std::int32_t {
  OneVsOne = 0,
  TwoVsTwo = 1,
  FreeForAll = 2,
};

}  // namespace qv
