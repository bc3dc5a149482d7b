#pragma once

#include <vector>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "stages/UseItemSlotType.h"

namespace engine {
class Label;
}  // namespace engine

namespace qv {

class Player;

// The battle's potion and skill bar: one visible slot per kind showing the next item of the
// hero's loadout; a use takes the item from the loadout and locks the slot for its cooldown.
class UseItemMgr : public MyClass {
 public:
  // Each cover has a child sprite "Fill" (the share of the cooldown left) and a label "Time".
  engine::Ref<engine::GameObject> _SkillLockObj;
  engine::Ref<engine::GameObject> _TitleSkillPos;
  std::vector<engine::Ref<engine::GameObject>> _SkilList;
  engine::Ref<engine::Label> _SkillCount;
  engine::Ref<engine::GameObject> _HpPotionLockObj;
  engine::Ref<engine::GameObject> _TitleHpPos;
  std::vector<engine::Ref<engine::GameObject>> _HpList;
  engine::Ref<engine::Label> _HpCount;
  engine::Ref<Player> _MyPlayer;

  // The bar of the loaded battle HUD, or none.
  static inline engine::Ref<UseItemMgr> Instance;
  static UseItemMgr* Singleton() { return Instance.Get(); }

  void Awake() override { Instance = this; }
  void OnDestroy() override;
  void SetPlayer();
  void ShowAllItem();
  void UsePotion(int Index);
  void UseSkill(int Index);
  void ShowHpInfoLabel();
  void ShowSkillInfoLabel();
  void SlotLock(UseItemSlotType Type);
  void ResetLockObj();

  engine::Routine StartLockHpSlot();
  engine::Routine StartLockSKillSlot();

  // Builds the bar's covers, counts and slot parents under the HUD's potion node.
  static UseItemMgr& Build(engine::GameObject& parent);

 private:
  // Shows only the slot of the next item left: the count used since the bar was built.
  static void ShowNext(std::vector<engine::Ref<engine::GameObject>>& slots, int used);
  engine::Routine Lock(engine::Ref<engine::GameObject> cover, std::size_t column);
  void Rebuild(std::vector<engine::Ref<engine::GameObject>>& slots, engine::GameObject* parent,
               UseItemSlotType type);
  int hpUsed_ = 0;
  int skillUsed_ = 0;
};

}  // namespace qv
