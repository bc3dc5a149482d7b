#pragma once

#include <string>

#include "battle/UnitPartsData.h"
#include "engine/object/GameObject.h"

namespace qv {

// The parts every unit template shares: a rigid body without gravity and a map symbol on the
// root; "Collider" (the body sphere tagged "Character") holding the inactive hit box "Hit";
// "Body" at a fixed world rotation over the sprite "Char"; "EffectPos/Pos" and "HpUIPos".
class UnitParts {
 public:
  static constexpr const char* kCharacterTag = "Character";
  static constexpr const char* kCharShader = "Custom/Char Cutout";
  static constexpr char kHitGlyph = '*';
  // Hit boxes and AI sights meet bodies and bullets, never each other: hundreds of them
  // overlap on a crowded map.
  static constexpr int kHitLayer = 12;
  static constexpr int kSightLayer = 11;
  // Bullets and arrows meet bodies and map edges only; their sensors (the bullets' "Check" and
  // homing sights) meet bodies and AI sights.
  static constexpr int kBulletLayer = 13;
  static constexpr int kBulletSensorLayer = 14;
  // The map edges that remove bullets and arrows meet nothing else.
  static constexpr int kEdgeLayer = 15;

  // The collision matrix of the battle layers; the battle scene sets it when it is built.
  static void SetBattleLayers();

  static engine::GameObject& Build(std::string name, const UnitPartsData& data, std::string spriteName);
};

}  // namespace qv
