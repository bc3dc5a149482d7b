#pragma once

#include <string>

#include "battle/MapData.h"
#include "engine/object/GameObject.h"

namespace qv {

// Builds a battle map from its layout: "Ground" and the walls, "BG", "Potal" with the portals
// "A" and "B" (each "On", "Off" with "Off/Normal_Door" and "Off/Boss_Door", and "Lock"),
// "MonsterMaker" with a child per spawn point, "HeroMaker" with a child per hero spot and
// "Bullet_Maker" with a child per stage bullet spawner. Serves "Map/" and "Event/".
class MapBuilder {
 public:
  static constexpr char kPortalGlyphA = 'A';
  static constexpr char kPortalGlyphB = 'B';

  static engine::GameObject& Build(std::string name, const MapData& map);
  static void RegisterTemplates();
};

}  // namespace qv
