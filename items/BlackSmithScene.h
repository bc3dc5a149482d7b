#pragma once

#include <string_view>

namespace engine {
class Scene;
}

namespace qv {

// The blacksmith's workshop "BlackSmithScene": its builder.
class BlackSmithScene {
 public:
  static constexpr std::string_view kName = "BlackSmithScene";
  static void Build(engine::Scene& scene);
  static void RegisterScene();
};

}  // namespace qv
