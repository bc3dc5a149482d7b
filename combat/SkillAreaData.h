#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/codec/Json.h"
#include "engine/object/Math.h"

namespace qv {

// One skill template of data/skills/areas.json (keyed by its path under "Skill/"): the root's
// timings and flags, and its areas' places and hit box sizes.
struct SkillAreaData {
  struct Area {
    std::string _Name = "Area";
    engine::Vector3 _At{};
    float _Radius = 1.0f;
    bool _Mark = true;
    // Pieces (falling stones, coins) switched on one by one over the attack picture.
    int _Pieces = 0;
  };
  float _MarkSpriteHideTime = 2.0f;
  float _HitStartDelay = 0.0f;
  float _HitDuraion = 0.0f;
  float _HitATKSpeed = 0.0f;
  bool _ShakeCam = false;
  float _RandomPosition = 0.0f;
  bool _RandomRotate = false;
  bool _MoveToTarget = false;
  float _RandomSkillOn = 0.0f;
  float _HideTime = 0.0f;
  std::vector<Area> _Areas;

  static constexpr const char* kFile = "skills/areas.json";

  // Missing keys keep the defaults; a wrong type, no area or a radius of 0 or less is an error.
  static std::optional<SkillAreaData> FromJson(const engine::OrderedJson& json, std::string& error);
  // Every entry of the file; empty with error set when it does not read.
  static std::map<std::string, engine::OrderedJson, std::less<>> ReadFile(
      const std::filesystem::path& dataDir, std::string& error);
};

}  // namespace qv
