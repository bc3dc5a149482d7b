#pragma once

namespace engine {
class Scene;
}  // namespace engine

namespace qv {

// "SecretShopScene": the shop's clock, its manager, the wallet and the buttons to the goods,
// the inventory, the story and the way back to town.
class SecretShopScene {
 public:
  static void Build(engine::Scene& scene);
  // The scene, its manager's screen root, the goods screen and its slot.
  static void RegisterScene();
};

}  // namespace qv
