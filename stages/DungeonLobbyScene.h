#pragma once

namespace engine {
class Scene;
}  // namespace engine

namespace qv {

// "DungeonLobbyScene": the tower lobby with its shaking camera, the party's figures, the key
// count and the buttons to the loadout, the floor list, the inventory and the town.
class DungeonLobbyScene {
 public:
  static void Build(engine::Scene& scene);
  // The scene, its screen root, the floor list and its slot.
  static void RegisterScene();
};

}  // namespace qv
