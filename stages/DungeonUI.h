#pragma once

#include <string_view>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace qv {

// The tower lobby's screen: the party appears one hero after another, then the loadout, the
// floor list, the inventory and the way back to town. Lobby screens that must keep still while
// it is open (the mail badge) read its live instance.
class DungeonUI : public MyClass {
 public:
  static constexpr std::string_view kSceneName = "DungeonLobbyScene";
  static constexpr std::string_view kFigurePrefix = "Character/MyChar/";
  static constexpr std::string_view kSpawnEffectPath = "Effect/DungeonLobbyScene/Char_Spawn_Effect_02";
  static constexpr std::string_view kSpawnSound = "Lightning";
  static constexpr float kShakePower = 50.0f;
  static constexpr float kMinSpawnWait = 0.03f;
  static constexpr float kMaxSpawnWait = 0.1f;

  static inline engine::Ref<DungeonUI> Singleton;

  engine::Ref<engine::GameObject> _MyInventory;
  engine::Ref<engine::GameObject> _MainUI;
  engine::Ref<engine::GameObject> _PlayerGrid;
  engine::Ref<engine::GameObject> _MainBtn;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  engine::Routine ShowPlayers();
  void ShowEquipPotionUI();
  void ShowDungeonFloorUI();
  // The first press makes the inventory; later presses hide or show it.
  void ShowMyInventory();
  void GoToLobby();

  // Its screen root for MyUtil::GetMainUI, and the hero's spawn effect.
  static void Register();
};

}  // namespace qv
