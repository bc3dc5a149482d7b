#pragma once

#include <cstdint>
#include <string>

#include "core/MyClass.h"

namespace qv {

// A screen's leaderboard slot: the mini-games report their finished scores here. The game
// keeps no store leaderboard, so reports and the board itself show nothing.
class MyLeaderBoard : public MyClass {
 public:
  std::string _LeaderBoardCode;

  void ShowLeaderBoard() {}
  void SetScore(std::int64_t /*score*/) {}
};

}  // namespace qv
