#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/AnimationEvent.h"

namespace qv {

// The gacha scene's content: the machine's "Start" animation (its length and the moments of
// its events) and the menu's packages, each a button named "<name>,<count>" whose "Cost"
// label holds the cash price. Counts and prices stay texts: the menu reads them back by the
// shop-amount rule.
class GachaSceneData {
 public:
  static constexpr std::string_view kFile = "scenes/GachaScene.json";

  struct Package {
    std::string name;
    std::string count;
    std::string cost;
  };

  float startSeconds = 0.0f;
  std::vector<engine::AnimationEvent> events;
  std::vector<Package> packages;

  // False with the reason, this untouched, when the file does not read in its form.
  bool Read(const std::filesystem::path& file, std::string& error);
  // The data folder's file; one that does not read logs and gives an empty scene.
  static GachaSceneData FromData();
};

}  // namespace qv
