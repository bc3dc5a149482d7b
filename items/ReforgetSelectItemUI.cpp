/*
 * Shows one chosen piece with its crystal slots and lets the player pick a slot to fill.
 * SetUniqueID looks the piece up, fills the detail sheet that Awake made, and draws one or two
 * slots by the piece's level. Touching a slot button opens the crystal list with the piece's id
 * and the slot index, and nothing on the piece is changed here. RegisterTemplates supplies the
 * object tree, and the child paths used elsewhere must match it.
 */
#include "items/ReforgetSelectItemUI.h"

#include <string>

#include "combat/AdditivePassive.h"
#include "core/MyUtil.h"
#include "core/ScreenCheck.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "items/AdditivePassiveInfo.h"
#include "items/CrystalListUI.h"
#include "items/EquipmentListUI.h"
#include "items/ItemData.h"
#include "items/ItemDetailInfo.h"
#include "tables/Item_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

constexpr int kScreenDepth = 540;
constexpr float kSmallHeight = 720.0f;
constexpr std::string_view kWho = "ReforgetSelectItemUI";

// Null covers both a missing child and a child without a label, so callers need one check.
engine::Label* LabelAt(engine::GameObject* view, std::string_view name) {
  engine::GameObject* child = engine::FindChild(view, name);
  return child ? child->GetComponent<engine::Label>() : nullptr;
}

}  // namespace

// The sheet is made once and refilled by each ShowDetailUI. If SetUniqueID ran before this, the
// slots would be drawn but the sheet would stay missing.
void ReforgetSelectItemUI::Awake() {
  if (engine::GameObject* pos = engine::FindChild(&GetGameObject(), "UI/UI/DetailUI/Pos"))
    _ItemDetailInfo = SimpleScript::MakeObjectWithParent(ItemDetailInfo::kPath, pos);
}

void ReforgetSelectItemUI::SetUniqueID(int UniqueID) {
  _UniqueID = UniqueID;
  // An unknown id leaves this null. ShowAdditivePassiveSlot then returns early and the slot views
  // keep what they showed.
  _ItemData = MyUtil::GetItemDataWithUniqueID(UniqueID);
  ShowDetailUI();
}

void ReforgetSelectItemUI::ShowDetailUI() {
  if (engine::GameObject* sheet = _ItemDetailInfo.Get())
    if (auto* info = sheet->GetComponent<ItemDetailInfo>()) info->SetItemData(_ItemData);
  ShowAdditivePassiveSlot();
}

// Level 3 has one slot and higher levels have two; lower levels leave both views as the template
// made them. The stored list may be shorter than the slots on show, so an absent entry is drawn
// from the default slot. A level 4 piece with one stored entry shows that entry first and an empty
// second slot.
void ReforgetSelectItemUI::ShowAdditivePassiveSlot() {
  if (!_ItemData) return;
  const std::vector<AdditivePassive>& slots = _ItemData->_AdditivePassive;
  const AdditivePassive none;
  if (_ItemData->_Level == 3) {
    engine::SetShown(_Slot_2.Get(), false);
    SetSmallUI();
    SetAdditiveSlot(_Slot_1.Get(), slots.empty() ? none : slots[0]);
  } else if (_ItemData->_Level > 3) {
    SetAdditiveSlot(_Slot_1.Get(), slots.empty() ? none : slots[0]);
    SetAdditiveSlot(_Slot_2.Get(), slots.size() < 2 ? none : slots[1]);
  }
}

// Fits the panel to a single slot: it moves down by 132, the background shrinks from 860 to 720 at
// the same width, and the first slot moves from -60 to 0. Nothing here restores the two-slot
// layout.
void ReforgetSelectItemUI::SetSmallUI() {
  engine::GameObject* self = &GetGameObject();
  if (engine::GameObject* panel = engine::FindChild(self, "UI/UI"))
    panel->GetTransform().SetLocalPosition({0, -132, 0});
  if (engine::GameObject* back = engine::FindChild(self, "UI/UI/UI"))
    if (auto* sprite = back->GetComponent<engine::Sprite>()) sprite->SetSize({sprite->Width(), kSmallHeight});
  if (engine::GameObject* first = _Slot_1.Get()) first->GetTransform().SetLocalPosition({0, 0, 0});
}

void ReforgetSelectItemUI::SetAdditiveSlot(engine::GameObject* view, const AdditivePassive& slot) {
  if (view == nullptr) return;
  const AdditivePassiveInfo info = MyUtil::GetAdditivePassiveInfo(slot);
  if (engine::Label* title = LabelAt(view, "Title")) title->SetText(info._PassiveName);
  if (engine::Label* value = LabelAt(view, "Value")) value->SetText(info._Value);
  // The value text decides whether a slot is empty, not its item code. A slot with a code but no
  // non-zero stat therefore shows the NoInfo label.
  const bool empty = info._Value.empty();
  engine::SetShown(engine::FindChild(view, "NoInfo"), empty);
  engine::GameObject* icon = engine::FindChild(view, "Icon");
  engine::SetShown(icon, !empty);
  // By now both labels have been written, so an empty slot also clears the texts left from an
  // earlier piece.
  if (empty || icon == nullptr) return;
  // If the code has no row, the icon is still shown but keeps its current sprite.
  const Item_DbRow* row = TableRegistry::_Item_DB->FindRow(slot._ItemCode);
  if (auto* sprite = icon->GetComponent<engine::Sprite>(); sprite && row)
    sprite->SetSpriteName(row->_Name_SpriteName);
}

void ReforgetSelectItemUI::TouchSlotBtn(engine::GameObject* button) {
  if (button == nullptr) return;
  // The template names the buttons "0" and "1" after their slot index. Any other name counts as
  // slot 0, so renaming the second button would send its crystal to the first slot.
  const int index = button->Name() == "1" ? 1 : 0;
  if (!ScreenCheck::TemplateReady(kCrystalListPath, kWho)) return;
  // The list becomes a sibling of this screen, under the same parent, so closing this screen alone
  // doesn't take the list with it. Without a parent it goes under the main UI.
  engine::Transform* parent = GetGameObject().GetTransform().Parent();
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(
      kCrystalListPath, parent ? &parent->GetGameObject() : MyUtil::GetMainUI());
  if (auto* list = made ? made->GetComponent<CrystalListUI>() : nullptr) list->SetUniqueID(_UniqueID, index);
}

void ReforgetSelectItemUI::DestroyUI() { engine::Destroy(&GetGameObject()); }

void ReforgetSelectItemUI::RegisterTemplates() {
  // This is the picker that ReforgeEventUI opens again when it closes, so both must use the same
  // kPickerPath.
  engine::Resources::Register(std::string(kPickerPath), [] {
    return &EquipmentListUI::BuildPicker("ReforgeUI", EquipmentListUI::kReforge, 500);
  });
  engine::Resources::Register(std::string(EquipmentListUI::kReforgeSelectPath), [] {
    engine::GameObject& root = TemplateParts::Screen("ReforgeSelectItemUI", kScreenDepth);
    auto& screen = root.AddComponent<ReforgetSelectItemUI>();
    TemplateParts::Backdrop(root, 0);
    // Three nested objects share the name "UI": the outer holder, the panel that moves, and the
    // background picture. Awake and SetSmallUI reach them by path, so adding or removing a level
    // breaks those lookups.
    engine::GameObject& outer = engine::GameObject::Create("UI", &root);
    engine::GameObject& panel = engine::GameObject::Create("UI", &outer);
    TemplateParts::Picture(panel, "UI", "Popup_BG", 1, {640, 860});
    TemplateParts::Text(panel, "Title", MyUtil::GetLocalizeTextWithKey("Reforge_Select_Title_01"), 2,
                        {0, 300}, {400, 50});
    engine::GameObject& detail = engine::GameObject::Create("DetailUI", &panel);
    detail.GetTransform().SetLocalPosition({0, 150, 0});
    engine::GameObject::Create("Pos", &detail);
    for (int i = 0; i < 2; ++i) {
      engine::GameObject& view = engine::GameObject::Create("Slot_" + std::to_string(i + 1), &panel);
      view.GetTransform().SetLocalPosition({0, i == 0 ? -60.0f : -200.0f, 0});
      // SetAdditiveSlot finds these four children by name and skips a missing one without an
      // error, so a renamed child simply stops updating.
      TemplateParts::Text(view, "Title", "", 3, {-60, 25}, {300, 36});
      TemplateParts::Text(view, "Value", "", 3, {-60, -20}, {300, 36});
      TemplateParts::Text(view, "NoInfo", MyUtil::GetLocalizeTextWithKey("Reforge_Slot_Empty_01"), 3,
                          {-60, 0}, {300, 36});
      TemplateParts::Picture(view, "Icon", "Crystal_Frame", 3, {70, 70})
          .GetTransform()
          .SetLocalPosition({-230, 0, 0});
      // The object name counts from 0 and the caption key from 1: the first button is named "0"
      // and captioned by "Reforge_Slot_1". The name is what TouchSlotBtn reads.
      engine::Button& button = TemplateParts::CaptionButton(
          view, std::to_string(i), "Reforge_Slot_" + std::to_string(i + 1), 4, {210, 0});
      // The button's own object is bound as the argument, which lets one handler serve both slots.
      button.onClick.Add(&screen, &ReforgetSelectItemUI::TouchSlotBtn, &button.GetGameObject());
      (i == 0 ? screen._Slot_1 : screen._Slot_2) = &view;
    }
    // Outside the panel that a one-slot piece moves down, so it stays on the screen.
    TemplateParts::CaptionButton(outer, "CloseBtn", "Item_Close_01", 4, {330, 300})
        .onClick.Add(&screen, &ReforgetSelectItemUI::DestroyUI);
    return &root;
  });
}

}  // namespace qv
