#pragma once

#include <string_view>

#include "core/MyClass.h"

namespace qv {

// Global tuning constants, and the screen set-up that runs once when its object starts.
class ConfigScript : public MyClass {
 public:
  // Scale of the pushing force of units and projectiles (direction x speed x frame time x
  // _MagicNumber x _GameSpeed).
  static constexpr float _MagicNumber = 660.0f;
  // Overall game-speed factor of movement forces and some battle camera timings.
  static constexpr float _GameSpeed = 1.15f;
  // Attack intervals of monsters and of the player's character are scaled by it.
  static constexpr float _UnitATKSpeed = 1.15f;
  // The plain preference (an integer) holding the last free-board post the player has seen.
  static constexpr std::string_view _LastFreeBoardNum = "LastFreeBoardNum";

  static constexpr int kRenderWidth = 520;

  // Renders 520 pixels wide at the screen's aspect, full screen: 1080 x 1920 gives 520 x 924.
  static void SetScreenSize();

  // The screen never dims while the game runs; then the resolution.
  void Start() override;
};

}  // namespace qv
