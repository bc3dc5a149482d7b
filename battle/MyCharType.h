#pragma once

namespace qv {

// The kind of a fighting unit; the numbers are the saved and exchanged ones.
enum class MyCharType : int {
  Player = 0,
  Monster = 1,
  Hero = 2,
  Boss = 3,
  Pet = 4,
  FreeForAll = 5,
  RaidBoss = 6,
};

}  // namespace qv
