#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/DateText.h"
#include "core/MyClass.h"
#include "engine/object/Ref.h"

namespace engine {
class Grid;
class Label;
class ProgressBar;
}  // namespace engine

namespace qv {

class CharData;
class Raid_DbRow;

// The screen a raid starts from: the boss with its level and hit points, the rewards, the party
// with its fallen heroes and their time left, keys and level-reset items, and the paid boss
// change, level reset and revival. Its start button applies the entry rule.
class RaidMenuUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Raid/RaidMenuUI";
  static constexpr std::string_view kRewardSlotPath = "UI/Raid/RaidRewardSlot";
  static constexpr std::string_view kBossPrefix = "Mob/Raid/";
  static constexpr std::string_view kKeyCode = "Item_000500";
  static constexpr std::string_view kResetItemCode = "Item_000041";
  static constexpr std::string_view kWhiteEffectPath = "Effect/LobbyScene/WhiteEffect_01";
  static constexpr int kPartySize = 3;

  engine::Ref<engine::GameObject> _RaidBossPos;
  engine::Ref<engine::GameObject> _PlayerPos;
  engine::Ref<engine::Label> _BossNameLabel;
  engine::Ref<engine::Label> _BossHPLabel;
  engine::Ref<engine::ProgressBar> _BossHPProgress;
  engine::Ref<engine::Label> _BossLvLabel;
  engine::Ref<engine::Grid> _RewardList;
  engine::Ref<engine::Label> _RewardALabel;
  std::int32_t _BossHP = 0;
  std::int32_t _ResetBossCost = 0;
  engine::Ref<engine::Label> _ResetBossCostLabel;
  engine::Ref<engine::Label> _ResetLvCostLabel;
  std::string _RaidCode;
  const Raid_DbRow* _RaidDB = nullptr;
  std::int32_t _PlayerCount = 0;
  engine::Ref<engine::GameObject> _ResetCharUI;
  engine::Ref<engine::Label> _KeyLabel;
  engine::Ref<engine::Label> _ResetItemCountLabel;
  std::shared_ptr<CharData> _RaidCharData;
  std::int32_t _ResetCharIndex = 0;
  engine::Ref<engine::GameObject> _PlayerList;
  engine::Ref<engine::GameObject> _DiePlayerList;
  engine::Ref<engine::GameObject> _InfoUI;

  void Start() override;

  void ShowPlayerSlot();
  void TouchStartRaid();
  void TouchResetBoss();
  void TouchResetLv();
  void TouchResetChar(engine::GameObject* sender);
  void StartResetChar();
  void HideRaidCharUI();
  void TouthRewardItem(engine::GameObject* sender);
  void ShowInfoUI();
  void TouchClose();

  // Removes the entries whose lock of _Raid_Reset_Char_Time hours has run out, last to first;
  // an entry whose time does not read is removed too (logged). Does not save.
  static void CheckResetCharTime();
  // Base + step × count of _Reset_Raid_Boss_Cost and _Raid_Reset_Char_Cost, at most the int
  // limit; 0 without a record.
  static std::int32_t GetResetBossCost();
  static std::int32_t GetResetCharCost();
  // Whole minutes of the hero's lock left at `now` (0 once over); -1 when it has no entry.
  static std::int64_t GetLockMinutesLeft(std::string_view baseCode, LocalDateTime now);
  // The raid's own request for the record's boss, then the transit scene.
  static void GoToRaid();

  static void RegisterTemplates();

 private:
  void ShowBoss();
  void ShowRewards();
  void ShowParty();
  void Rebuild();
  void ConfirmResetBoss();
  void ConfirmResetLv();
};

}  // namespace qv
