#pragma once

#include <string_view>

#include "core/MyClass.h"
#include "engine/object/Ref.h"

namespace qv {

// The lobby's portal menu: the tower dungeon, the raid, the mini-games and the league.
class PotalUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/PotalUI/PotalUI";
  static constexpr std::string_view kMiniGamePath = "UI/Lobby/MiniGameUI/MinigameList";
  static constexpr std::string_view kLeagueScene = "LeagueScene";

  engine::Ref<engine::GameObject> _LeagueFinishIcon;

  void Start() override { CheckLeagueFinish(); }

  void CheckLeagueFinish();
  void TouchDungeonBtn();
  void TouchRaidBtn();
  void TouchMiniGameBtn();
  void TouchLeagueBtn();
  void TouchClose();

  static void RegisterTemplates();
};

}  // namespace qv
