#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {
class Scene;
}

namespace qv {

class FirstCharData;

// The town hub "LobbyScene": its builder and the content it reads (data/scenes/LobbyScene.json:
// the new game's start values and items).
class LobbyScene {
 public:
  static constexpr std::string_view kName = "LobbyScene";
  static constexpr std::string_view kContentFile = "scenes/LobbyScene.json";

  // The start values of the content file into `into`; false with the reason in `error`, and
  // `into` untouched, when the file does not read.
  static bool ReadStartValues(const std::filesystem::path& file, FirstCharData& into, std::string& error);

  static void Build(engine::Scene& scene);
  static void RegisterScene();
};

}  // namespace qv
