#pragma once

#include <string_view>
#include <vector>

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "stages/StageMode.h"

namespace engine {
class Label;
}  // namespace engine

namespace qv {

class ItemListUI;

// The loadout screen before a fight: the hero's HP and skill potions with an embedded picker,
// automatic filling, and one enter button for the mode it was opened for.
class EquipPotionUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/StageListUI/EquipPotionUI";
  static constexpr std::string_view kDungeonFloorPath = "UI/Dungeon/DungeonFloorUI";
  static constexpr std::string_view kLeagueMenuPath = "UI/League/LeagueBattleMenuUI";
  static constexpr std::string_view kRaidMenuPath = "UI/Raid/RaidMenuUI";
  static constexpr std::string_view kPotionShopPath = "UI/Lobby/Shop/PotionShopUI";
  static constexpr std::string_view kRowSound = "Potal_01";
  static constexpr std::string_view kHpSlotName = "HpPotion";
  static constexpr std::string_view kSkillSlotName = "Skill";

  StageMode _StageMode = StageMode::Adventure;
  // -1: the current hero.
  int _CharIndex = -1;
  bool checkFreePet = false;

  engine::Ref<ItemListUI> _ItemListUI;
  engine::Ref<engine::GameObject> _HpPotionGrid;
  engine::Ref<engine::GameObject> _HpPotionEffect;
  engine::Ref<engine::GameObject> _SkillPotionGrid;
  engine::Ref<engine::GameObject> _SkillPotionShadow;
  engine::Ref<engine::GameObject> _SkillPotionEffect;
  engine::Ref<engine::GameObject> _AdventureEnter;
  engine::Ref<engine::GameObject> _DeliveryEnter;
  engine::Ref<engine::GameObject> _DungeonEnter;
  engine::Ref<engine::GameObject> _LeagueEnter;
  engine::Ref<engine::GameObject> _RaidEnter;
  engine::Ref<engine::GameObject> _ChangeCharUI;
  engine::Ref<engine::GameObject> _SkillPos;
  engine::Ref<engine::Label> _SkillCountLabel;
  engine::Ref<engine::Label> _CharNameLabel;

  void Start() override;

  void SetStageMode(StageMode mode) { _StageMode = mode; }
  int GetCharIndex() const { return _CharIndex; }
  void SetCharIndex(int index) { _CharIndex = index; }

  void StartStory();
  void DeliveryStart();
  void ShowDungeonFloorUI();
  void ShowLeagueBattleMenuUI();
  void TouchRaidBtn();
  void TouchChangeCharBtn(engine::GameObject* sender);
  void TouchPotionSlot(engine::GameObject* sender);
  void AutoEquipHpPotion();
  void AutoEquipSkill();
  void ShowSkillInfo();
  void ShowShop();
  void ShowEquipHpPotion();
  void ShowEquipSkillPotion();
  void TouchClose();

  // The rewarded refill of the free pet: full stamina, saved at once.
  static void RefillFreePet();
  // Skill slots the template needs: the largest of any hero level.
  static int MaxSkillSlots();
  static void RegisterTemplates();

 private:
  enum class Next { StageList, DungeonFloor, Transit };
  // The free-pet offer once per screen, then the potion check; false while a dialog is open.
  bool CheckFreePet();
  void CheckPotion(Next next);
  void OpenNext();
  void ShowHero();
  void ShowOwnSkill();
  static std::vector<engine::GameObject*> Slots(const engine::Ref<engine::GameObject>& row);

  Next next_ = Next::StageList;
};

}  // namespace qv
