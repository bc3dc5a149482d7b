#pragma once

#include <string_view>

namespace engine {
class Scene;
}  // namespace engine

namespace qv {

// "GachaScene": the gacha machine with the owned characters on stands around it, its menu bar
// and the screens of the draw.
class GachaScene {
 public:
  static constexpr std::string_view kName = "GachaScene";
  static constexpr int kStands = 5;

  static void Build(engine::Scene& scene);
  // The scene, its controller's screen root, the menu, the result screen and its slot.
  static void RegisterScene();
};

}  // namespace qv
