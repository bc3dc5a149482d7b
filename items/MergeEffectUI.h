#pragma once

#include <string_view>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Label;
}  // namespace engine

namespace qv {

// The result of a merge: twice the source, the result with its count. The inventory screen
// refreshes 2.5 s later, or at once when this closes earlier.
class MergeEffectUI : public engine::Component {
 public:
  static constexpr float kReloadDelay = 2.5f;

  engine::Ref<engine::GameObject> _SlotA;
  engine::Ref<engine::GameObject> _SlotB;
  engine::Ref<engine::GameObject> _ResultSlot;
  engine::Ref<engine::Label> _ResultName;

  void SetItem(engine::GameObject* ItemObject, engine::GameObject* ResultItem, int Count);
  void HideUI();
  void OnDestroy() override;

  static void RegisterTemplates();

 private:
  engine::Routine ReloadInventory();
  bool reloadPending_ = false;
};

}  // namespace qv
