/*
 * Fills a popup with one slot per inventory item of the requested kind and acts on the slot the
 * player touches. Build makes the popup switched off inside a parent screen; ShowItemList clears
 * and refills it, TouchItemIcon records the selection, and EquipItem or CancelEquipItem works on
 * that selection and closes the popup. _ShowType decides what is listed, while _Type decides how
 * equipping is done and which parent screen is refreshed. The slot objects are found again by
 * child names, so the templates and the fill code must agree on them.
 */
#include "stages/ItemListUI.h"

#include <algorithm>
#include <string>

#include "core/AlertType.h"
#include "core/ETCMenuUI.h"
#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "items/InventoryData.h"
#include "items/ItemData.h"
#include "items/ItemDetailInfo.h"
#include "items/ItemIcon.h"
#include "items/MyItemIconType.h"
#include "shops/MyCharUI.h"
#include "stages/EquipPotionUI.h"

namespace qv {

namespace {

constexpr float kDimmedAlpha = 0.3f;

void SetAlpha(engine::GameObject& object, float alpha) {
  for (engine::Widget* widget : object.GetComponentsInChildren<engine::Widget>(true)) widget->SetAlpha(alpha);
}

// The lobby's effect layer when the lobby is loaded, else the scene's root.
engine::GameObject* EffectLayer() {
  // The lookup can come back empty or hold a null pointer; either case falls through to the
  // general main UI.
  if (auto lobby = MyUtil::GetMainUI(MyUtil::MainUIOwner::LobbyMainUI); lobby && *lobby != nullptr)
    return *lobby;
  return MyUtil::GetMainUI();
}

}  // namespace

std::string_view ItemListUI::TitleKey(MyItemType type) {
  switch (type) {
    case MyItemType::Weapon: return "WeaponTitle";
    case MyItemType::Shield: return "ShieldTitle";
    case MyItemType::Accessori: return "AccessoriesTitle";
    case MyItemType::HpPotion: return "HpPotionTitle";
    case MyItemType::Skill: return "SkillPotionTitle";
    default: return {};
  }
}

void ItemListUI::Start() { MakeDetailInfo(); }

// Called from both Start and ShowItemList, because either may come first. Once the sheet exists it
// returns at once, so a later call neither makes a second sheet nor hides a detail area already in
// use. If the sheet could not be made, the next call tries again.
void ItemListUI::MakeDetailInfo() {
  engine::GameObject* detail = _DetailUI.Get();
  if (detail == nullptr || _ItemDetailInfo.Get() != nullptr) return;
  // Without the named child the sheet goes directly under the detail object.
  engine::Transform* place = detail->GetTransform().Find("DetailInfoPos");
  engine::GameObject* sheet = SimpleScript::MakeObjectWithParent(
      ItemDetailInfo::kPath, place != nullptr ? &place->GetGameObject() : detail);
  if (sheet != nullptr) _ItemDetailInfo = sheet->GetComponent<ItemDetailInfo>();
  detail->SetActive(false);
}

// Exactly one of the two buttons is left on. The equip button also gets back its full alpha and
// its enabled state, since ShowItemList dims and disables it until something is selected. With
// fewer than two buttons wired, nothing changes.
void ItemListUI::ShowEquipButtons(bool equipped) {
  if (_Btn.size() < 2) return;
  engine::GameObject* equip = _Btn[0].Get();
  engine::GameObject* unequip = _Btn[1].Get();
  if (equip != nullptr) {
    equip->SetActive(!equipped);
    SetAlpha(*equip, 1.0f);
    if (engine::Button* button = equip->GetComponent<engine::Button>()) button->SetIsEnabled(true);
  }
  if (unequip != nullptr) unequip->SetActive(equipped);
}

// Rebuilds the popup's contents and drops any earlier selection, so it suits both a change of kind
// and a refresh after the inventory changed. It does not switch the popup itself on.
void ItemListUI::ShowItemList(MyItemType type) {
  MakeDetailInfo();
  _ShowType = type;
  if (engine::ScrollView* scroll = _ScrollView.Get()) scroll->ResetPosition();
  // The selected slot is among those destroyed below, so the reference is cleared first and the
  // equip actions have nothing to act on until the next touch.
  _SelectItem = nullptr;
  if (engine::GameObject* frame = _SelectItemIcon.Get()) frame->SetActive(false);
  if (engine::GameObject* detail = _DetailUI.Get()) detail->SetActive(false);
  if (engine::GameObject* hint = _DetailInfoUI.Get()) hint->SetActive(true);
  if (_Btn.size() >= 2) {
    if (engine::GameObject* equip = _Btn[0].Get()) {
      equip->SetActive(true);
      SetAlpha(*equip, kDimmedAlpha);
      if (engine::Button* button = equip->GetComponent<engine::Button>()) button->SetIsEnabled(false);
    }
    if (engine::GameObject* unequip = _Btn[1].Get()) unequip->SetActive(false);
  }
  // A kind without a title key leaves the previous title text in place.
  if (const std::string_view key = TitleKey(type); !key.empty())
    if (engine::Label* title = _TitleLabel.Get()) title->SetText(MyUtil::GetLocalizeTextWithKey(key));

  engine::Grid* items = _ItemGrid.Get();
  engine::Grid* shadows = _ItemShadowSlotGrid.Get();
  if (items != nullptr) engine::DestroyChildren(&items->GetGameObject());
  if (shadows != nullptr) engine::DestroyChildren(&shadows->GetGameObject());
  const UserMgr* owner = UserMgr::Singleton.Get();
  // Pairs each slot with its score, so the score is computed once per item and not again in every
  // comparison of the sort.
  struct Made {
    engine::GameObject* slot;
    float score;
  };
  std::vector<Made> made;
  if (owner != nullptr && items != nullptr) {
    for (const std::shared_ptr<InventoryData>& entry : owner->_QVUserData._Inventory) {
      // Null entries and entries without item data are skipped along with items of other kinds.
      if (!entry || !entry->_ItemData || entry->_ItemData->_ItemType != type) continue;
      engine::GameObject* slot = SimpleScript::MakeObjectWithParent(kItemSlotPath, &items->GetGameObject());
      if (slot == nullptr) continue;
      // The slot is bound as the handler's argument, which is how one TouchItemIcon serves every
      // slot.
      if (engine::Button* button = slot->GetComponent<engine::Button>())
        button->onClick.Add(this, &ItemListUI::TouchItemIcon, slot);
      engine::Transform* place = slot->GetTransform().Find("Icon");
      if (ItemIcon* icon = ItemIcon::MakeIn(place != nullptr ? &place->GetGameObject() : slot)) {
        // EquipItem and CancelEquipItem later pass this id on, so they act on this very inventory
        // entry and not on another of the same item.
        icon->SetUniqueID(entry->_UniqueId);
        // Potions and skills carry a count on the icon; equipment is shown without one.
        if (type == MyItemType::HpPotion || type == MyItemType::Skill) {
          icon->SetItemIconWithItemData(MyItemIconType::SpriteWithCount, entry->_ItemData, entry->_Count);
        } else {
          icon->SetItemIconWithItemData(MyItemIconType::Sprite, entry->_ItemData);
        }
        icon->CheckEquip();
      }
      if (engine::Transform* name = slot->GetTransform().Find("Name"))
        if (auto* label = name->GetGameObject().GetComponent<engine::Label>())
          label->SetText(MyUtil::GetItemName(*entry->_ItemData));
      made.push_back({slot, MyUtil::GetUniquePointWithItemData(entry->_ItemData.get())});
      // One shadow is requested per listed item, so the background grid fills the same cells as
      // the item grid.
      if (shadows != nullptr) SimpleScript::MakeObjectWithParent(kShadowSlotPath, &shadows->GetGameObject());
    }
  }
  // Highest score first, and equal scores keep their inventory order. Scores 10, 30, 10 give the
  // 30, then the first 10, then the second, with sibling indices 0, 1 and 2. The grids are
  // repositioned only after the indices are set.
  std::stable_sort(made.begin(), made.end(), [](const Made& a, const Made& b) { return a.score > b.score; });
  for (std::size_t i = 0; i < made.size(); ++i)
    made[i].slot->GetTransform().SetSiblingIndex(static_cast<int>(i));
  if (items != nullptr) items->Reposition();
  if (shadows != nullptr) shadows->Reposition();
  // Judged by slots actually made, so the empty notice also appears when there is no UserMgr.
  if (engine::GameObject* none = _NoItemLabel.Get()) none->SetActive(made.empty());
}

ItemIcon* ItemListUI::SelectedIcon() const {
  const engine::GameObject* slot = _SelectItem.Get();
  return slot != nullptr ? slot->GetComponentInChildren<ItemIcon>(true) : nullptr;
}

// A slot without an icon is ignored before anything changes, so the earlier selection and its
// details stay.
void ItemListUI::TouchItemIcon(engine::GameObject* slot) {
  ItemIcon* icon = slot != nullptr ? slot->GetComponentInChildren<ItemIcon>(true) : nullptr;
  if (icon == nullptr) return;
  _SelectItem = slot;
  if (engine::GameObject* detail = _DetailUI.Get()) detail->SetActive(true);
  if (engine::GameObject* hint = _DetailInfoUI.Get()) hint->SetActive(false);
  if (ItemDetailInfo* sheet = _ItemDetailInfo.Get()) sheet->SetItemData(icon->_ItemData);
  if (engine::GameObject* frame = _SelectItemIcon.Get()) {
    frame->SetActive(true);
    // The frame is not a child of the slot's grid, so it takes the slot's Position rather than a
    // local offset.
    frame->GetTransform().SetPosition(slot->GetTransform().Position());
  }
  // The icon's own equipped mark decides which button is offered, so it must be up to date from
  // the CheckEquip call made when the list was filled.
  const engine::GameObject* worn = icon->_EquipIcon.Get();
  ShowEquipButtons(worn != nullptr && worn->ActiveSelf());
}

// Does nothing without a selection. For the loadout screen it equips a potion or skill for the
// hero chosen there and redraws that part of the loadout; otherwise it equips the inventory entry
// by its unique id, with a flash and a sound.
void ItemListUI::EquipItem() {
  ItemIcon* icon = SelectedIcon();
  if (icon == nullptr) return;
  if (_Type == ItemListUIType::EquipPotionSkill) {
    EquipPotionUI* loadout = GetComponentInParent<EquipPotionUI>(true);
    // With no loadout screen above, -1 is passed as the hero index.
    const int hero = loadout != nullptr ? loadout->GetCharIndex() : -1;
    const std::string code = icon->GetItemCode();
    // Any kind other than HpPotion takes the skill path here.
    const bool potion = _ShowType == MyItemType::HpPotion;
    const bool equipped = potion ? MyUtil::EquipHpPotion(hero, code) : MyUtil::EquipSkill(hero, code);
    // A refused equip only adds the alert; the popup still closes and the loadout is still
    // redrawn.
    if (!equipped) MyUtil::ShowAlertWithLocalizeKey(AlertType::Normal, "EquipPotion_Err_01");
    Close();
    if (loadout != nullptr) {
      if (potion) {
        loadout->ShowEquipHpPotion();
      } else {
        loadout->ShowEquipSkillPotion();
      }
    }
    return;
  }
  MyUtil::EquipItem(icon->_UniqueID);
  Close();
  SimpleScript::MakeObjectWithParent(ETCMenuUI::kFlashPath, EffectLayer());
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound(kEquipSound);
}

void ItemListUI::CancelEquipItem() {
  ItemIcon* icon = SelectedIcon();
  // If the item cannot be unequipped, the popup stays open, with no flash or sound.
  if (icon == nullptr || !MyUtil::UnEquipItem(icon->_UniqueID)) return;
  Close();
  SimpleScript::MakeObjectWithParent(ETCMenuUI::kFlashPath, EffectLayer());
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound(kEquipSound);
}

void ItemListUI::Close() {
  // Switched off, not destroyed, so the same popup can be filled again. The close button comes
  // through here too, so the hero screen reloads even if nothing was changed; the loadout screen
  // is redrawn by EquipItem instead.
  _gameObject().SetActive(false);
  // The hero panel shows what was put on or taken off.
  if (_Type == ItemListUIType::MyCharUI)
    if (MyCharUI* panel = GetComponentInParent<MyCharUI>(true)) panel->ReloadMyCharUI();
}

ItemListUI& ItemListUI::Build(engine::GameObject& parent, ItemListUIType type, int panelDepth) {
  engine::GameObject& root = engine::GameObject::Create("ItemListUI", &parent);
  root.AddComponent<engine::Panel>().SetDepth(panelDepth);
  auto& picker = root.AddComponent<ItemListUI>();
  picker._Type = type;
  TemplateParts::Backdrop(root, 0);
  engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {1000, 600}).GetGameObject();
  picker._TitleLabel = &TemplateParts::Text(ui, "Title", "", 2, {0, 270}, {400, 40});

  engine::GameObject& view = engine::GameObject::Create("Scroll", &ui);
  view.GetTransform().SetLocalPosition({-220, 0, 0});
  auto& panel = view.AddComponent<engine::Panel>();
  // One above the popup's own panel, so a caller should leave panelDepth + 1 free for the list.
  panel.SetDepth(panelDepth + 1);
  panel.SetClipping({520, 440});
  auto& scroll = view.AddComponent<engine::ScrollView>();
  picker._ScrollView = &scroll;
  // Both grids share these numbers, which keeps each shadow behind its item. Five cells of 100
  // take 500 of the 520 clipped width, and four rows of 110 fill the 440 height.
  const auto grid = [&](const char* name) -> engine::Grid& {
    engine::GameObject& object = engine::GameObject::Create(name, &view);
    object.GetTransform().SetLocalPosition({-200, 170, 0});
    auto& g = object.AddComponent<engine::Grid>();
    g.cellWidth = 100;
    g.cellHeight = 110;
    g.maxPerLine = 5;
    return g;
  };
  picker._ItemShadowSlotGrid = &grid("ShadowGrid");
  picker._ItemGrid = &grid("ItemGrid");
  picker._NoItemLabel =
      &TemplateParts::Text(ui, "NoItem", MyUtil::GetLocalizeTextWithKey("ItemList_NoItem_01"), 3, {-220, 0},
                           {400, 40})
           .GetGameObject();
  picker._NoItemLabel->SetActive(false);

  engine::GameObject& frame =
      TemplateParts::Picture(ui, "SelectItem", "Select_Frame", 6, {100, 100}).GetGameObject();
  frame.SetActive(false);
  picker._SelectItemIcon = &frame;

  engine::GameObject& detail = engine::GameObject::Create("DetailUI", &ui);
  detail.GetTransform().SetLocalPosition({280, 40, 0});
  // MakeDetailInfo looks this child up by name to place the stat sheet.
  engine::GameObject::Create("DetailInfoPos", &detail);
  picker._DetailUI = &detail;
  picker._DetailInfoUI =
      &TemplateParts::Text(ui, "DetailInfoUI", MyUtil::GetLocalizeTextWithKey("ItemList_Hint_01"), 3,
                           {280, 40}, {360, 120})
           .GetGameObject();

  engine::Button& equip = TemplateParts::CaptionButton(ui, "EquipBtn", "ItemList_Equip_01", 4, {200, -240});
  equip.onClick.Add(&picker, &ItemListUI::EquipItem);
  // Sits at the same spot as the equip button, which works because only one of them is switched on
  // at a time.
  engine::Button& unequip =
      TemplateParts::CaptionButton(ui, "UnEquipBtn", "ItemList_UnEquip_01", 4, {200, -240});
  unequip.onClick.Add(&picker, &ItemListUI::CancelEquipItem);
  unequip.GetGameObject().SetActive(false);
  picker._Btn = {&equip.GetGameObject(), &unequip.GetGameObject()};
  TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 4, {400, -240})
      .onClick.Add(&picker, &ItemListUI::Close);
  root.SetActive(false);
  return picker;
}

void ItemListUI::RegisterTemplates() {
  // A picker slot: its button, the icon made into it and the item's name beneath.
  engine::Resources::Register(std::string(kItemSlotPath), [] {
    engine::GameObject& slot = engine::GameObject::Create("ItemSlot");
    auto& face = slot.AddComponent<engine::Sprite>();
    face.SetSpriteName("Slot_BG");
    face.SetDepth(3);
    face.SetSize({90, 90});
    slot.AddComponent<engine::Button>();
    // ShowItemList finds "Icon" and "Name" by these exact names; without "Icon" the item icon
    // would go straight into the slot.
    engine::GameObject::Create("Icon", &slot);
    TemplateParts::Text(slot, "Name", "", 5, {0, -50}, {100, 24});
    return &slot;
  });
  engine::Resources::Register(std::string(kShadowSlotPath), [] {
    engine::GameObject& shadow = engine::GameObject::Create("ShadowSlot");
    auto& sprite = shadow.AddComponent<engine::Sprite>();
    sprite.SetSpriteName("Slot_Shadow");
    sprite.SetDepth(2);
    // Four units larger than the 90-unit slot face and one depth lower, so it shows as a rim of
    // two units on each side.
    sprite.SetSize({94, 94});
    return &shadow;
  });
}

}  // namespace qv
