/*
 * Shows a finished merge by copying the caller's item objects into its own slots, twice for the
 * source and once for the result. SetItem must run after the template is built, because it fills
 * the slots the template wired up, and it starts a delayed refresh of the inventory screen. The
 * reloadPending_ flag is shared by SetItem, the routine and OnDestroy, so one merge leads to one
 * refresh whether the popup stays open or closes early.
 */
#include "items/MergeEffectUI.h"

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

// Gives back null when either side is missing, so an absent slot costs only its own picture.
// Position and scale are reset because the copy would otherwise bring along the values it had in
// its old place.
engine::GameObject* CopyInto(const engine::GameObject* source, engine::GameObject* holder) {
  if (!source || !holder) return nullptr;
  engine::GameObject* copy = SimpleScript::MakeObjectWithParent(*source, holder);
  if (!copy) return nullptr;
  copy->GetTransform().SetLocalPosition({0, 0, 0});
  copy->GetTransform().SetLocalScale({1, 1, 1});
  copy->SetName("Item");
  return copy;
}

}  // namespace

void MergeEffectUI::SetItem(engine::GameObject* ItemObject, engine::GameObject* ResultItem, int Count) {
  CopyInto(ItemObject, engine::FindChild(_SlotA.Get(), "Slot"));
  CopyInto(ItemObject, engine::FindChild(_SlotB.Get(), "Slot"));
  engine::GameObject* result = CopyInto(ResultItem, _ResultSlot.Get());
  if (engine::GameObject* count = engine::FindChild(_ResultSlot.Get(), "Count"))
    if (auto* label = count->GetComponent<engine::Label>()) label->SetText(engine::Format::N0(Count));
  // The name is read from the icon inside the copy, so the caller passes no item code; without an
  // icon the name stays blank.
  ItemIcon* icon = result ? result->GetComponentInChildren<ItemIcon>(true) : nullptr;
  if (engine::Label* label = _ResultName.Get())
    label->SetText(icon ? MyUtil::GetItemName(icon->GetItemCode()) : "");
  reloadPending_ = true;
  StartRoutine("ReloadInventory", ReloadInventory());
}

engine::Routine MergeEffectUI::ReloadInventory() {
  co_await engine::WaitSeconds(kReloadDelay);
  // Cleared before the reload, so a later OnDestroy finds nothing pending and does not refresh a
  // second time.
  reloadPending_ = false;
  MyInventoryUI::ReloadShown();
}

void MergeEffectUI::HideUI() { engine::Destroy(&GetGameObject()); }

// Closed before the refresh ran: the inventory must still show the merge.
void MergeEffectUI::OnDestroy() {
  if (reloadPending_) MyInventoryUI::ReloadShown();
}

void MergeEffectUI::RegisterTemplates() {
  engine::Resources::Register(std::string(MyInventoryUI::kMergeEffectPath), [] {
    engine::GameObject& root = TemplateParts::Screen("MergeEffectUI", kPanelDepth);
    auto& effect = root.AddComponent<MergeEffectUI>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {520, 400}).GetGameObject();
    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("Merge_Done_01"), 2, {0, 160}, {400, 40});
    for (std::string_view name : {"SlotA", "SlotB"}) {
      engine::GameObject& slot = engine::GameObject::Create(std::string(name), &ui);
      slot.GetTransform().SetLocalPosition({name == "SlotA" ? -160.0f : -60.0f, 60, 0});
      // SetItem finds this child by the name "Slot"; the result is copied straight into
      // ResultSlot, which needs no such child.
      engine::GameObject::Create("Slot", &slot);
      (name == "SlotA" ? effect._SlotA : effect._SlotB) = &slot;
    }
    engine::GameObject& result = engine::GameObject::Create("ResultSlot", &ui);
    result.GetTransform().SetLocalPosition({140, 60, 0});
    TemplateParts::Text(result, "Count", "", 4, {40, -40}, {80, 30});
    effect._ResultSlot = &result;
    effect._ResultName = &TemplateParts::Text(ui, "ResultName", "", 2, {0, -40}, {400, 30});
    TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 3, {0, -140})
        .onClick.Add(&effect, &MergeEffectUI::HideUI);
    return &root;
  });
}

}  // namespace qv
