#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/codec/Json.h"
#include "engine/object/Math.h"

namespace qv {

// The battle scene's data (data/scenes/MainScene.json): where each HUD control sits (virtual
// pixels from the screen centre), the joystick's size and clamp, and the league's potions.
struct HudLayout {
  static constexpr std::string_view kFile = "scenes/MainScene.json";

  std::map<std::string, engine::Vector2, std::less<>> _Positions;
  float _JoystickSize = 240.0f;
  bool _JoystickNormalize = true;
  // HP potion codes every league fighter drinks from.
  std::vector<std::string> _LeagueHpPotionList;

  // The named position; (0, 0) when the data holds none.
  engine::Vector2 At(std::string_view name) const;

  // A missing or wrong key is an error.
  static std::optional<HudLayout> FromJson(const engine::OrderedJson& json, std::string& error);
  static std::optional<HudLayout> ReadFile(const std::filesystem::path& file, std::string& error);
  // Of the game's data folder, read once per process; the defaults with a log line when it does
  // not read.
  static const HudLayout& Content();
};

}  // namespace qv
