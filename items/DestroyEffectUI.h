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

// The result of a single dismantle: the piece and the pieces it gave. The inventory screen
// refreshes a second later, or at once when this closes earlier.
class DestroyEffectUI : public engine::Component {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/MyInventoryUI/DestroyEffectUI";
  static constexpr float kReloadDelay = 1.0f;

  engine::Ref<engine::GameObject> _StoneItemSlot;
  engine::Ref<engine::GameObject> _SourceItemSlot;
  engine::Ref<engine::Label> _StoneCountLabel;
  engine::Ref<engine::Label> _StoneNameLabel;

  void SetItemData(engine::GameObject* SourceItemObject, std::string_view StoneItemCode, int StoneCount);
  void HideUI();
  void OnDestroy() override;

  static void RegisterTemplates();

 private:
  engine::Routine ReloadInventory();
  bool reloadPending_ = false;
};

}  // namespace qv
