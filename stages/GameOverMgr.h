#pragma once

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Label;
}  // namespace engine

namespace qv {

class TalkUI;

// The director of "GameOver", where a fallen hero's run ends: it charges the costs of the fall,
// saves them, shows the crying hero and the master with a line each, and leads to the lobby.
class GameOverMgr : public MyClass {
 public:
  static constexpr const char* kSceneName = "GameOver";
  static inline engine::Ref<GameOverMgr> Singleton;

  engine::Ref<engine::GameObject> _CharPosition;
  engine::Ref<engine::GameObject> _EffectUI;
  engine::Ref<engine::GameObject> _MyChar;
  engine::Ref<engine::GameObject> _MainUI;
  engine::Ref<TalkUI> _MasterTalkUI;
  engine::Ref<TalkUI> _CharTalkUI;
  engine::Ref<engine::GameObject> _UI;
  engine::Ref<engine::Label> _CoinLabel;
  engine::Ref<engine::Label> _CashLabel;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ShowTopInfo();
  void MakeCharObj();
  void GotoLobby();
  void GotoLobbyScene();

  static void RegisterScene();

 private:
  engine::Routine CharTalk();
  engine::Routine MasterTalk();
  engine::Routine ShowUI();
  engine::Routine FadeToLobby();
  bool leaving_ = false;
};

}  // namespace qv
