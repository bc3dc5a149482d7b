#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "stages/StageMode.h"

namespace engine {
class GameObject;
class Label;
class ProgressBar;
}  // namespace engine

namespace qv {

// The result screen of a won fight. From the moment it exists the fight is frozen; it pays the
// mode's rewards, opens the next stages, saves and offers the way back.
class StageClearUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/MainScene/StageClearUI";
  static constexpr std::string_view kBPStoneCode = "Item_000020";
  static constexpr std::string_view kHardStageCode = "Stage_1001_1_1";
  static constexpr std::string_view kLeaderboard = "clear_stage_count";
  static constexpr std::string_view kHeroModelPath = "Character/Hero/Hero_01";
  static constexpr float kItemListDelay = 0.5f;
  static constexpr float kItemListStep = 0.2f;
  static constexpr std::string_view kDungeonLeaderboard = "dungeon_floor";
  static constexpr std::string_view kRaidLeaderboard = "clear_raid";
  static constexpr float kRewardShowDelay = 1.5f;

  engine::Ref<engine::GameObject> _DungeonUI;
  engine::Ref<engine::GameObject> _NormalUI;
  engine::Ref<engine::GameObject> _InfinityUI;
  engine::Ref<engine::GameObject> _RaidUI;
  engine::Ref<engine::GameObject> _AdventureRewardUI;
  engine::Ref<engine::GameObject> _DeliveryRewardUI;
  engine::Ref<engine::GameObject> _DungeonRewardUI;
  engine::Ref<engine::GameObject> _InfinityRewardUI;
  engine::Ref<engine::GameObject> _RaidRewardUI;
  engine::Ref<engine::Label> _PlayTimeLabel;
  engine::Ref<engine::Label> _GetCoinLabel;
  engine::Ref<engine::Label> _GetExpLabel;
  engine::Ref<engine::GameObject> _PlayerSlot;
  engine::Ref<engine::GameObject> _HeroSlot;
  engine::Ref<engine::GameObject> _PlayerTalk;
  engine::Ref<engine::GameObject> _HeroTalk;
  engine::Ref<engine::ProgressBar> _CurrentExpProgressBar;
  engine::Ref<engine::Label> _CurrentExpPercentLabel;
  engine::Ref<engine::GameObject> _LevelUpEffect;
  engine::Ref<engine::Label> _BPLabel;

  // The opening and the mode's steps, once, in the screen's first frame.
  void Start() override;

  void HoldAllMonster();
  void HoldAllPlayer(bool SafeMode);
  void ShowInfo();
  void MakePlayer();
  void MakeHero();
  void GetBP();
  void AddClearStageCode();
  void GetStageClearReward();
  void ShowGetItemList(engine::GameObject* RewardUI);
  void ShowPlayerTalk(StageMode Mode);
  void ShowHeroTalk();
  void GetDeliveryReward();
  void OpenHardStageCode();
  // Ignored while two or more fingers touch the screen.
  void GotoLobby();

  // The tower and raid steps (stages/StageClearUI_Dungeon.cpp).
  void GetDungeonSpecialReward();
  engine::Routine GetDungeonReward();
  void DungeonClear();
  void SetCharStateForRaid();
  engine::Routine GetRaidReward();
  void GoToDungenLobbyScene();
  void GotoRaidLobby();

  static void RegisterTemplates();

  // ---- Loop play and advertisement bonuses (StageClearUI_Loop.cpp) ----
  static constexpr std::string_view kDungeonKeyCode = "Item_000500";
  static constexpr std::string_view kSweepTicketCode = "Item_000510";
  static constexpr float kLoopWaitSeconds = 5.0f;

  // The countdowns before the next run, started by the adventure and tower clears.
  engine::Routine CheckLoopAdventurePlay();
  engine::Routine CheckLoopDungeonPlay();
  // Ignored while two or more fingers touch the screen.
  void TouchLoopAdventurePlay();
  void TouchManyLoopPlay();
  void StartManyLoopPlayer();
  void StartLoopAdventurePlay();
  // Ignored while two or more fingers touch the screen.
  void TouchLoopDungeonPlay();
  void StartLoopDungeonPlay();
  void TouchAdCoinBonus();
  engine::Routine IE_LockAdBtn();
  void TouchGetFreeST();
  engine::Routine IE_LockAdBtn_B();
  // The coin bonus's multiple: 1, 2 or 3 at 50, 30 and 20 in a hundred.
  static int DrawCoinBonusMultiple();

 private:
  void ClearAdventure();
  void ClearDelivery();
  void ClearDungeon();
  void ClearRaid();
  static void BuildDungeonPanels(StageClearUI& screen);
  engine::Routine ItemListOn();

  // The loop buttons, the countdown panels and the advertisement buttons of the panels.
  static void AddLoopParts(StageClearUI& screen);

  // Set once a run starts or the player leaves: the screen starts nothing more. Each bonus
  // pays once, also when its reward arrives late.
  bool leaving_ = false;
  std::shared_ptr<bool> coinBonusPaid_ = std::make_shared<bool>(false);
  std::shared_ptr<bool> freeTicketPaid_ = std::make_shared<bool>(false);
};

}  // namespace qv
