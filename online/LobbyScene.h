#pragma once

#include <string_view>

namespace engine {
class Scene;
}

namespace qv {

// The town hub "LobbyScene": its builder. Its content (data/scenes/LobbyScene.json) holds the
// new game's start values and items, read by FirstCharData.
class LobbyScene {
 public:
  static constexpr std::string_view kName = "LobbyScene";
  static void Build(engine::Scene& scene);
  static void RegisterScene();
};

}  // namespace qv
