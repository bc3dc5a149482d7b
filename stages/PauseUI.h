#pragma once

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Animator;
}  // namespace engine

namespace qv {

// The battle's pause screen: game time nearly stops while it is open (not quite, so waiting
// routines crawl rather than hang) and returns to what it was when it closes. From it the
// player resumes, gives up for the lobby, or in a raid abandons the attempt.
class PauseUI : public MyClass {
 public:
  static constexpr const char* kPath = "UI/MainScene/PauseUI";
  static constexpr const char* kRaidPath = "UI/Raid/RaidPauseUI";
  static constexpr float kPausedScale = 0.0001f;

  engine::Ref<engine::Animator> _UI_Ani;
  float _SaveGameSpeed = 1.0f;

  // The open pause screen; a second one removes itself at once.
  static inline engine::Ref<PauseUI> _Open;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Resume; ignored while more than one finger is on the screen.
  void DestroyUI();
  void GotoLobby();
  void GiveUpRaid();
  void EquipItemBuffDown();
  void GotoLobbyScene();
  engine::Routine FadeOut();

  static void RegisterTemplates();

 private:
  bool started_ = false;
};

}  // namespace qv
