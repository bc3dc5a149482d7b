#pragma once

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace qv {

class Player;

// The battle HUD's potion bar: drinks the own character's next HP potion from its loadout and
// locks the slot for the configured cool-down.
class UseItemMgr : public MyClass {
 public:
  engine::Ref<Player> _MyPlayer;
  bool _HpPotionLock = false;

  static engine::Ref<UseItemMgr> Instance;
  // The bar of the loaded battle HUD, or none.
  static UseItemMgr* Singleton() { return Instance.Get(); }

  void Awake() override { Instance = this; }
  void OnDestroy() override;
  // Serves the battle director's own character.
  void SetPlayer();
  void UsePotion(int Index);

 private:
  engine::Routine StartLockHpSlot();
};

}  // namespace qv
