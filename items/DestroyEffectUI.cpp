/*
 * Shows what a dismantle gave: a copy of the dismantled piece's slot beside the icon, name and
 * count of the item received. SetItemData fills the panel and starts a delayed reload of the
 * inventory. The flag reloadPending_ is shared by that routine and OnDestroy, so the reload is
 * done by whichever comes first and not by both.
 */
#include "items/DestroyEffectUI.h"

#include <string>

#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "items/ItemIcon.h"
#include "items/MyInventoryUI.h"

namespace qv {

namespace {
constexpr int kPanelDepth = 600;
}  // namespace

void DestroyEffectUI::SetItemData(engine::GameObject* SourceItemObject, std::string_view StoneItemCode,
                                  int StoneCount) {
  if (engine::GameObject* slot = _SourceItemSlot.Get()) {
    // Removes an earlier copy, so a repeated call does not stack two pieces in the slot.
    engine::DestroyChildren(slot);
    if (SourceItemObject)
      if (engine::GameObject* copy = SimpleScript::MakeObjectWithParent(*SourceItemObject, slot)) {
        // The copy may carry the offset and scale it had in the source dialog; both are reset to
        // place it at the slot's origin in normal size.
        copy->GetTransform().SetLocalPosition({0, 0, 0});
        copy->GetTransform().SetLocalScale({1, 1, 1});
      }
  }
  if (ItemIcon* icon = ItemIcon::MakeIn(_StoneItemSlot.Get()))
    icon->SetItemIconWithItemCode(MyItemIconType::Sprite, StoneItemCode);
  if (engine::Label* label = _StoneCountLabel.Get()) label->SetText(engine::Format::N0(StoneCount));
  if (engine::Label* label = _StoneNameLabel.Get()) label->SetText(MyUtil::GetItemName(StoneItemCode));
  // Set before the routine starts, so closing during the wait still reloads through OnDestroy.
  reloadPending_ = true;
  StartRoutine("ReloadInventory", ReloadInventory());
}

engine::Routine DestroyEffectUI::ReloadInventory() {
  co_await engine::WaitSeconds(kReloadDelay);
  // Cleared once the wait is over, so OnDestroy does not reload a second time when the panel
  // closes later.
  reloadPending_ = false;
  MyInventoryUI::ReloadShown();
}

void DestroyEffectUI::HideUI() { engine::Destroy(&GetGameObject()); }

// Closed before the refresh ran: the inventory must still show the dismantled piece gone.
void DestroyEffectUI::OnDestroy() {
  if (reloadPending_) MyInventoryUI::ReloadShown();
}

// The two slots and their labels start empty because their content differs with each dismantle;
// SetItemData finds them through the references stored here.
void DestroyEffectUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = TemplateParts::Screen("DestroyEffectUI", kPanelDepth);
    auto& effect = root.AddComponent<DestroyEffectUI>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {480, 400}).GetGameObject();
    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("Destroy_Done_01"), 2, {0, 160},
                        {400, 40});
    engine::GameObject& source = engine::GameObject::Create("Source", &ui);
    source.GetTransform().SetLocalPosition({-120, 60, 0});
    effect._SourceItemSlot = &source;
    engine::GameObject& stone = engine::GameObject::Create("Stone", &ui);
    stone.GetTransform().SetLocalPosition({120, 60, 0});
    effect._StoneItemSlot = &stone;
    effect._StoneNameLabel = &TemplateParts::Text(ui, "StoneName", "", 2, {60, -30}, {240, 30});
    effect._StoneCountLabel = &TemplateParts::Text(ui, "StoneCount", "", 2, {180, -30}, {80, 30});
    TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 3, {0, -140})
        .onClick.Add(&effect, &DestroyEffectUI::HideUI);
    return &root;
  });
}

}  // namespace qv
