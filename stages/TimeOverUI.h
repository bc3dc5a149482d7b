#pragma once

#include <string_view>

#include "core/MyClass.h"
#include "engine/routine/Routine.h"

namespace qv {

// The end of a fight whose countdown ran out: nothing is paid or saved, only the way out.
class TimeOverUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/MainScene/TimeOverUI";
  // The raid's clock opens the same screen by its own path.
  static constexpr std::string_view kRaidPath = "UI/Raid/RaidTimeOverUI";
  static constexpr float kFadeSeconds = 1.0f;

  // The raid's screen offers the end of the attempt, every other mode the lobby.
  void Start() override;
  void GotoLobby();
  void GotoLobbyScene();
  void GotoRaidLobby();

  static void RegisterTemplates();

 private:
  engine::Routine FadeOut();
};

}  // namespace qv
