#pragma once

#include <string>

#include "battle/MapData.h"
#include "engine/object/GameObject.h"

namespace qv {

// Builds a battle map from its layout: "Ground" and the walls, "BG", "Potal" with the portals
// "A" and "B" (each "On", "Off" with "Off/Normal_Door" and "Off/Boss_Door", and "Lock"),
// "MonsterMaker" with a child per spawn point, "HeroMaker" with a child per hero spot and
// "Bullet_Maker" with a spawner per stage bullet spawner (and the map's burst, if any), and
// "Edges" (off until something is fired), the trigger boxes past the walls that remove bullets
// ("DeadLine") and arrows ("ArrowDead"). Serves "Map/" and "Event/".
class MapBuilder {
 public:
  static constexpr char kPortalGlyphA = 'A';
  static constexpr char kPortalGlyphB = 'B';

  static constexpr const char* kEdgesName = "Edges";

  static engine::GameObject& Build(std::string name, const MapData& map);
  // The edges join the physics world with the battle's first bullet or arrow: a map where
  // nothing is fired keeps its physics as it was.
  static void WakeEdges();
  static void RegisterTemplates();
};

}  // namespace qv
