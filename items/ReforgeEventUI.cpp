/*
 * Carries out a reforge and shows its outcome. SetUniqueIDWithCrystalItemCode is the entry point:
 * it stores the piece, crystal and slot, draws both icons, fits the crystal, then builds the
 * detail sheet. The fit writes into the live inventory item, spends one crystal, recalculates the
 * character's stats and saves. Closing the screen opens a new picker and removes the old one with
 * everything under it. RegisterTemplates builds the object tree whose fields and child names the
 * other methods rely on.
 */
#include "items/ReforgeEventUI.h"

#include <optional>
#include <string>

#include "combat/AdditivePassive.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "items/BlackSmithUI.h"
#include "items/CrystalListUI.h"
#include "items/EquipmentListUI.h"
#include "items/ItemData.h"
#include "items/ItemDetailInfo.h"
#include "items/ItemIcon.h"
#include "items/ReforgetSelectItemUI.h"
#include "tables/Crystal_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

constexpr int kScreenDepth = 600;
constexpr std::string_view kWho = "ReforgeEventUI";

}  // namespace

// Changes nothing, so it can be asked before the screen is opened. A piece with two slots accepts
// index 0 or 1. The count comes from the inventory by code, because a Crystal object can outlive
// the last unit held.
bool ReforgeEventUI::CanFit(int UniqueID, const ItemData* Crystal, int Index) {
  const std::shared_ptr<ItemData> piece = MyUtil::GetItemDataWithUniqueID(UniqueID);
  if (!piece || Crystal == nullptr || Index < 0 ||
      static_cast<std::size_t>(Index) >= piece->_AdditivePassive.size())
    return false;
  return MyUtil::GetItemCountFromInventory(Crystal->_ItemCode) >= 1 &&
         TableRegistry::_Crystal_DB->FindRow(Crystal->_ItemCode) != nullptr;
}

void ReforgeEventUI::SetUniqueIDWithCrystalItemCode(int UniqueID, std::shared_ptr<ItemData> CrystalItemData,
                                                    int Index) {
  _UniqueID = UniqueID;
  _CrystalItemData = std::move(CrystalItemData);
  _Index = Index;
  // The fit has to come before ShowResultItem, or the sheet would show the old slot. Its result
  // isn't used here: when nothing is fitted, the icons and the unchanged piece still appear.
  ShowMagicStone();
  ShowItemIcon();
  StartReforge();
  ShowResultItem();
}

void ReforgeEventUI::ShowMagicStone() {
  if (ItemIcon* icon = ItemIcon::MakeIn(_MagicStonePos.Get()))
    icon->SetItemIconWithItemData(MyItemIconType::Sprite, _CrystalItemData);
}

void ReforgeEventUI::ShowItemIcon() {
  ItemIcon* icon = ItemIcon::MakeIn(_EventItemPos.Get());
  if (icon == nullptr) return;
  icon->SetItemIconWithItemData(MyItemIconType::Sprite, MyUtil::GetItemDataWithUniqueID(_UniqueID));
  icon->HideAdditivePassiveIcon();
  icon->HideItemBackGround();
  icon->HideUnique();
  icon->HideBuffSprite();
  icon->HideEnchantCount();
}

// Everything that can refuse comes first, so a false return leaves the piece, the inventory and
// the save untouched.
bool ReforgeEventUI::StartReforge() {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (_fitted || owner == nullptr) return false;
  if (!CanFit(_UniqueID, _CrystalItemData.get(), _Index)) {
    engine::Log::Error(std::string(kWho) + ": the piece, its slot or the crystal is gone; nothing is fitted");
    return false;
  }
  // The new slot is made before anything is spent. If it can't be made, _fitted stays false and a
  // later call may try again.
  const std::optional<AdditivePassive> slot = MyUtil::MakeCrystalSlot(_CrystalItemData->_ItemCode);
  if (!slot) return false;
  // Set before the first change, so another call on this screen can't spend a second crystal.
  _fitted = true;
  // CanFit has just found this piece and checked the index, so neither is tested again. The
  // assignment replaces whatever the slot held before.
  MyUtil::GetItemDataWithUniqueID(_UniqueID)->_AdditivePassive[static_cast<std::size_t>(_Index)] = *slot;
  owner->RemoveItem(_CrystalItemData->_ItemCode, 1);
  // Stats are recalculated after the slot is written so that they include the new passive. Saving
  // comes last, so the record holds both the filled slot and the spent crystal.
  MyUtil::ReloadCharStat();
  owner->SaveUserData();
  return true;
}

void ReforgeEventUI::ShowResultItem() {
  engine::GameObject* pos = engine::FindChild(_DetailUI.Get(), "Pos");
  if (pos == nullptr) return;
  // Clears the previous sheet, so a repeated call replaces it instead of stacking a second one.
  engine::DestroyChildren(pos);
  engine::GameObject* sheet = SimpleScript::MakeObjectWithParent(ItemDetailInfo::kPath, pos);
  if (auto* info = sheet ? sheet->GetComponent<ItemDetailInfo>() : nullptr)
    info->SetItemData(MyUtil::GetItemDataWithUniqueID(_UniqueID));
}

void ReforgeEventUI::DestroyUI() {
  // The new picker goes under the blacksmith hub if that is open, otherwise under the main UI. It
  // must not hang below the old picker, which is destroyed next.
  BlackSmithUI* hub = BlackSmithUI::Singleton.Get();
  engine::GameObject* root = hub && hub->_MainUI.Get() ? hub->_MainUI.Get() : MyUtil::GetMainUI();
  SimpleScript::MakeObjectWithParent(ReforgetSelectItemUI::kPickerPath, root);
  // If this screen sits somewhere below a picker, destroying that picker takes the screens in
  // between along. Without one, only this screen goes.
  auto* picker = GetGameObject().GetComponentInParent<EquipmentListUI>();
  engine::Destroy(picker ? &picker->GetGameObject() : &GetGameObject());
}

void ReforgeEventUI::RegisterTemplates() {
  engine::Resources::Register(std::string(CrystalListUI::kEventPath), [] {
    engine::GameObject& root = TemplateParts::Screen("ReforgeEventUI", kScreenDepth);
    auto& screen = root.AddComponent<ReforgeEventUI>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {760, 620}).GetGameObject();
    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("Reforge_Done_01"), 2, {0, 270},
                        {400, 50});
    engine::GameObject& stone = engine::GameObject::Create("MagicStonePos", &ui);
    stone.GetTransform().SetLocalPosition({-250, 150, 0});
    screen._MagicStonePos = &stone;
    engine::GameObject& piece = engine::GameObject::Create("EventItemPos", &ui);
    piece.GetTransform().SetLocalPosition({-250, 0, 0});
    screen._EventItemPos = &piece;
    // ShowResultItem searches for a child named "Pos" under this object, so the name and the
    // nesting must stay as they are.
    engine::GameObject& detail = engine::GameObject::Create("DetailUI", &ui);
    detail.GetTransform().SetLocalPosition({120, 40, 0});
    engine::GameObject::Create("Pos", &detail);
    screen._DetailUI = &detail;
    TemplateParts::CaptionButton(ui, "CloseBtn", "Reforge_Ok_01", 4, {0, -260})
        .onClick.Add(&screen, &ReforgeEventUI::DestroyUI);
    return &root;
  });
}

}  // namespace qv
