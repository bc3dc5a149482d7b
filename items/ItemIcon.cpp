/*
 * Draws one item as a small icon and builds the template for it. The SetItemIcon calls end in one
 * overload that checks the item against the item table, keeps it and lets the Show methods switch
 * parts on or off from it. Most parts are groups of prepared children named by number, so drawing
 * means hiding the group's children and showing the one that fits. The count and the unique id
 * live in the icon and not in the item, so the count must be set before drawing. Hide calls adjust
 * a finished icon and belong after the draw.
 */
#include "items/ItemIcon.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/CodeParts.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "items/InventoryData.h"
#include "items/MyItemType.h"
#include "shops/CharData.h"
#include "tables/Config_Db.h"
#include "tables/Item_Db.h"
#include "tables/Skin_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

constexpr int kDepth = 10;
// Star pictures 1 to 5 stand for that many stars; the sixth covers six and more, with a number
// beside it.
constexpr int kStars = 6;
constexpr int kSlots = 2;

// Accepts null, so callers can pass an unset reference straight on. Only direct children are
// switched off; they stay in place for the next draw.
void HideChildren(engine::GameObject* parent) {
  if (!parent) return;
  for (engine::Transform* child : parent->GetTransform().Children()) child->GetGameObject().SetActive(false);
}

engine::GameObject& Group(engine::GameObject& parent, std::string name) {
  return engine::GameObject::Create(std::move(name), &parent);
}

}  // namespace

// The count is stored first because the draw it calls reads _ItemCount.
void ItemIcon::SetItemIconWithItemData(MyItemIconType IconType, std::shared_ptr<ItemData> ItemData,
                                       int Count) {
  _ItemCount = Count;
  SetItemIconWithItemData(IconType, std::move(ItemData));
}

// Draws with whatever count was set last. Both checks come before the item, type or picture is
// written, so a null item or an unknown code leaves those as they were.
void ItemIcon::SetItemIconWithItemData(MyItemIconType IconType, std::shared_ptr<ItemData> ItemData) {
  if (!ItemData) {
    engine::Log::Error("ItemIcon: no item to draw");
    return;
  }
  const Item_DbRow* row = TableRegistry::_Item_DB->FindRow(ItemData->_ItemCode);
  if (!row) {
    // A preview, a mail entry or a retired code: only said, the record stays as it is.
    engine::Log::Error(ItemData->_ItemCode + ": 아이템은 없습니다.");
    return;
  }
  _IconType = IconType;
  _ItemData = std::move(ItemData);
  if (engine::Sprite* sprite = _ItemSprite.Get()) {
    sprite->SetSpriteName(row->_Name_SpriteName);
    // The shadow is a tinted copy of the same picture, so its name has to change along with the
    // item's.
    if (engine::GameObject* shadow = engine::FindChild(&sprite->GetGameObject(), "Shadow"))
      if (auto* copy = shadow->GetComponent<engine::Sprite>()) copy->SetSpriteName(row->_Name_SpriteName);
  }
  if (IsEquipment(_ItemData->_ItemType)) {
    ShowUniqueLv();
    ShowBuffSPrite();
    ShowEnchantCount();
    ShowItemLevel();
    CheckEquip();
    ShowAdditivePassive();
  } else {
    ShowItemCount();
    // Of the items that are not equipment, only crystals get a level frame.
    if (_ItemData->_ItemType == MyItemType::Crystal) ShowItemLevel();
  }
  // Comes after the branches above, so the Sprite type ends without a count whatever they wrote.
  if (_IconType == MyItemIconType::Sprite) {
    HideItemCount();
  } else {
    ShowItemCount();
  }
}

void ItemIcon::SetItemIconWithItemCode(MyItemIconType IconType, std::string_view ItemCode, int Count) {
  _ItemCount = Count;
  SetItemIconWithItemCode(IconType, ItemCode);
}

// The item is built from the code alone. If none results, the icon keeps what it showed.
void ItemIcon::SetItemIconWithItemCode(MyItemIconType IconType, std::string_view ItemCode) {
  std::shared_ptr<ItemData> item = MyUtil::GetItemDataWithItemCode(ItemCode);
  if (!item) return;
  SetItemIconWithItemData(IconType, std::move(item));
}

// Finds the entry by _UniqueID and redraws in the current icon type. The count is taken over
// before the draw that prints it. If the entry is gone, the old picture stays.
void ItemIcon::ReloadItemData() {
  const std::shared_ptr<InventoryData> entry = MyUtil::GetInventoryDataWithUniqueID(_UniqueID);
  if (!entry) {
    engine::Log::Error("ItemIcon: no inventory entry " + std::to_string(_UniqueID) + " to reload");
    return;
  }
  _ItemCount = entry->_Count;
  SetItemIconWithItemData(_IconType, entry->_ItemData);
}

std::string ItemIcon::GetItemCode() const { return _ItemData ? _ItemData->_ItemCode : std::string(); }

bool ItemIcon::CheckEquipmentItem() const { return _ItemData && IsEquipment(_ItemData->_ItemType); }

// Marks equipment that a character wears, matched by unique id and not by item code, so two equal
// swords are told apart. All three marks are cleared first, which also covers the early return. If
// the current character is 0, an item worn by 0 gets only the equip mark, while one worn by 2 also
// gets that character's portrait and the dimming.
void ItemIcon::CheckEquip() {
  engine::SetShown(_HalfHideObj.Get(), false);
  engine::SetShown(_EquipIcon.Get(), false);
  if (engine::Sprite* portrait = _CharSprite.Get()) portrait->GetGameObject().SetActive(false);
  if (!CheckEquipmentItem() || !UserMgr::Singleton) return;
  const QVUserData& record = UserMgr::Singleton->_QVUserData;
  for (std::size_t i = 0; i < record._CharList.size(); ++i) {
    // Entries of both lists are dereferenced without a test, so neither may hold null.
    const CharData& character = *record._CharList[i];
    const bool worn = std::any_of(character._Equip_Item.begin(), character._Equip_Item.end(),
                                  [this](const auto& equip) { return equip->_UniqueId == _UniqueID; });
    if (!worn) continue;
    engine::SetShown(_EquipIcon.Get(), true);
    // The wearer is the current character: no portrait or dimming, but the search goes on through
    // the others.
    if (static_cast<std::int64_t>(i) == record._CurrentCharIndex) continue;
    if (engine::Sprite* portrait = _CharSprite.Get()) {
      portrait->GetGameObject().SetActive(true);
      portrait->SetSpriteName(character.GetCharCode());
    }
    engine::SetShown(_HalfHideObj.Get(), true);
  }
}

// Uses the same overlay that CheckEquip shows for items of other characters; _HalfHideOn is
// changed here and in UnHalfHide, not there.
void ItemIcon::HalfHide() {
  _HalfHideOn = true;
  engine::SetShown(_HalfHideObj.Get(), true);
}

void ItemIcon::UnHalfHide() {
  _HalfHideOn = false;
  engine::SetShown(_HalfHideObj.Get(), false);
}

// Lasts until equipment is drawn again, because ShowBuffSPrite then decides anew from the blessing
// points.
void ItemIcon::HideBuffSprite() { engine::SetShown(_BuffSprite.Get(), false); }

// Switches off the group itself, while ShowUniqueLv only touches its children, so the stars stay
// hidden through later draws.
void ItemIcon::HideUnique() { engine::SetShown(_UniqueLv.Get(), false); }

// Like HideUnique, this hides the whole group and outlasts a redraw.
void ItemIcon::HideItemBackGround() { engine::SetShown(_LvObj.Get(), false); }

// Hides the children and not the group, so the next draw of equipment can bring them back.
void ItemIcon::HideAdditivePassiveIcon() { HideChildren(_AdditivePassiveObj.Get()); }

void ItemIcon::HideItemCount() {
  if (engine::Label* label = _ItemCountLabel.Get()) label->SetText("");
}

void ItemIcon::HideEnchantCount() {
  if (engine::Label* label = _ItemEnchantLabel.Get()) label->SetText("");
}

// Turns the picture into a silhouette. A later draw changes the sprite name and not this tint.
void ItemIcon::SetBlackSprite() {
  if (engine::Sprite* sprite = _ItemSprite.Get()) sprite->SetColor(engine::Color(0, 0, 0, 1));
}

void ItemIcon::ShowItemCount() {
  engine::Label* label = _ItemCountLabel.Get();
  if (!label) return;
  if (CheckEquipmentItem()) {
    label->SetText("");
  } else {
    // The bracketed marks are label colour codes: the x is grey and the number after [-] has the
    // label's own colour.
    label->SetText("[999999]x[-]" + engine::Format::N0(_ItemCount));
  }
}

// A level below 1 counts as one star. Level 3 shows child "3"; level 8 shows child "6" with the
// label "x8".
void ItemIcon::ShowUniqueLv() {
  engine::GameObject* stars = _UniqueLv.Get();
  if (!stars || !_ItemData) return;
  HideChildren(stars);
  const int n = std::max(_ItemData->_Level, 1);
  if (n < kStars) {
    engine::SetShown(engine::FindChild(stars, std::to_string(n)), true);
    return;
  }
  engine::GameObject* many = engine::FindChild(stars, std::to_string(kStars));
  engine::SetShown(many, true);
  if (engine::Label* label = many ? many->GetComponentInChildren<engine::Label>(true) : nullptr)
    label->SetText("x" + engine::Format::N0(n));
}

void ItemIcon::ShowBuffSPrite() {
  engine::SetShown(_BuffSprite.Get(), _ItemData && _ItemData->_BuffPoint > 0);
}

void ItemIcon::ShowEnchantCount() {
  engine::Label* label = _ItemEnchantLabel.Get();
  if (label && _ItemData && _ItemData->_EnchantCount != 0)
    label->SetText("+" + engine::Format::N0(_ItemData->_EnchantCount));
}

void ItemIcon::ShowItemLevel() {
  engine::GameObject* frame = _LvObj.Get();
  if (!frame || !_ItemData) return;
  HideChildren(frame);
  // A level that names no frame (a bare item at 0) shows none.
  engine::SetShown(engine::FindChild(frame, std::to_string(_ItemData->_Level)), true);
}

// Each slot number has two possible children: "Slot_1" for an empty slot and "1" for a filled one.
// An item with an empty first slot and a crystal in the second shows "Slot_1" and "2". A filled
// slot beyond the prepared children is passed over.
void ItemIcon::ShowAdditivePassive() {
  engine::GameObject* marks = _AdditivePassiveObj.Get();
  if (!marks || !_ItemData) return;
  HideChildren(marks);
  for (std::size_t i = 0; i < _ItemData->_AdditivePassive.size(); ++i) {
    const std::string number = std::to_string(i + 1);
    const AdditivePassive& slot = _ItemData->_AdditivePassive[i];
    if (slot._ItemCode.empty()) {
      engine::SetShown(engine::FindChild(marks, "Slot_" + number), true);
      continue;
    }
    engine::GameObject* crystal = engine::FindChild(marks, number);
    if (!crystal) continue;
    crystal->SetActive(true);
    const Item_DbRow* row = TableRegistry::_Item_DB->GetRow(slot._ItemCode);
    if (auto* sprite = crystal->GetComponent<engine::Sprite>(); sprite && row)
      sprite->SetSpriteName(row->_Name_SpriteName);
  }
}

// Takes the frame from the third part of the sprite name, counted from 0 there and from 1 in the
// frames: a part reading 2 shows frame "3". A name with fewer parts or no number returns before
// the frames are hidden, so the current one stays.
void ItemIcon::ShowCrystalLv() {
  if (!_ItemData) return;
  const Item_DbRow* row = TableRegistry::_Item_DB->GetRow(_ItemData->_ItemCode);
  if (!row) return;
  const std::vector<std::string_view> parts = CodeParts::Split(row->_Name_SpriteName);
  int level = 0;
  if (parts.size() < 3 || !CodeParts::ReadNumber(parts[2], level)) return;
  HideChildren(_LvObj.Get());
  engine::SetShown(engine::FindChild(_LvObj.Get(), std::to_string(level + 1)), true);
}

// Returns null for a missing slot, a failed template or one without this component, so callers
// must test the result.
ItemIcon* ItemIcon::MakeIn(engine::GameObject* slot) {
  if (!slot) return nullptr;
  // Walks a copy of the child list, since destroying a child may change the slot's own list during
  // the loop.
  for (engine::Transform* child : std::vector<engine::Transform*>(slot->GetTransform().Children()))
    engine::Destroy(&child->GetGameObject());
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(kPath, slot);
  return made ? made->GetComponent<ItemIcon>() : nullptr;
}

void ItemIcon::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    // Pictures are names only: every item's and every skin's (portraits) is known content. The
    // tables are read here, on the first icon, since they load after the templates register.
    const auto& items = TableRegistry::_Item_DB->Rows;
    // The first item's picture name stands for the whole set: once it is known, a further run of
    // the builder skips both loops. An empty item table registers nothing, skins included.
    if (!items.empty() &&
        !engine::Resources::HasName(engine::AssetKind::Sprite, items.front()._Name_SpriteName)) {
      for (const Item_DbRow& row : items)
        engine::Resources::RegisterName(engine::AssetKind::Sprite, row._Name_SpriteName);
      for (std::string_view skin : TableRegistry::_Skin_DB->rowNames)
        engine::Resources::RegisterName(engine::AssetKind::Sprite, std::string(skin));
    }
    engine::GameObject& root = engine::GameObject::Create("ItemIcon");
    root.AddComponent<engine::Widget>().SetDepth(kDepth);
    auto& icon = root.AddComponent<ItemIcon>();

    engine::GameObject& frame = Group(root, "LvObj");
    const Config_DbRow* config = MyUtil::GetConfigDB();
    // At least one frame is built, even without a config. ShowItemLevel finds them by the level
    // used as name.
    const int levels = config ? std::max(config->_MaxItemLevel, 1) : 1;
    for (int level = 1; level <= levels; ++level)
      TemplateParts::Picture(frame, std::to_string(level), "ItemFrame_" + std::to_string(level), kDepth,
                             {96, 96})
          .GetGameObject()
          .SetActive(false);
    icon._LvObj = &frame;

    engine::Sprite& picture = TemplateParts::Picture(root, "ItemSprite", "", kDepth + 2, {80, 80});
    // A child of the picture, yet one depth lower, so it is drawn behind it.
    TemplateParts::Picture(picture.GetGameObject(), "Shadow", "", kDepth + 1, {80, 80},
                           engine::Color(0, 0, 0, 0.4f));
    icon._ItemSprite = &picture;

    engine::GameObject& stars = Group(root, "UniqueLv");
    stars.GetTransform().SetLocalPosition({0, -38, 0});
    for (int n = 1; n <= kStars; ++n) {
      // The width grows by 16 per star, so "3" is 48 wide. The sixth reuses the single star at 16
      // and gets a label for the number.
      engine::Sprite& star =
          TemplateParts::Picture(stars, std::to_string(n), "Star_" + std::to_string(n < kStars ? n : 1),
                                 kDepth + 3, {16.0f * static_cast<float>(n < kStars ? n : 1), 16});
      if (n == kStars)
        TemplateParts::Text(star.GetGameObject(), "Label", "x{0}", kDepth + 4, {20, 0}, {40, 16});
      star.GetGameObject().SetActive(false);
    }
    icon._UniqueLv = &stars;

    engine::GameObject& crystals = Group(root, "AdditivePassive");
    crystals.GetTransform().SetLocalPosition({34, 30, 0});
    for (int n = 1; n <= kSlots; ++n) {
      const float y = -18.0f * static_cast<float>(n - 1);
      TemplateParts::Picture(crystals, "Slot_" + std::to_string(n), "Crystal_Slot", kDepth + 3, {16, 16})
          .GetGameObject()
          .SetActive(false);
      engine::Sprite& gem = TemplateParts::Picture(crystals, std::to_string(n), "", kDepth + 4, {16, 16});
      gem.GetTransform().SetLocalPosition({0, y, 0});
      gem.GetGameObject().SetActive(false);
    }
    icon._AdditivePassiveObj = &crystals;

    engine::GameObject& buff =
        TemplateParts::Picture(root, "Buff", "Buff_Icon", kDepth + 3, {20, 20}).GetGameObject();
    buff.GetTransform().SetLocalPosition({-34, 30, 0});
    buff.SetActive(false);
    icon._BuffSprite = &buff;

    // Depth 5 dims the picture, stars and crystals below it, while portrait and equip mark at 6
    // and the texts at 7 stay clear.
    engine::GameObject& dim = TemplateParts::Picture(root, "HalfHide", "Black_BG", kDepth + 5, {96, 96},
                                                     engine::Color(0, 0, 0, 0.5f))
                                  .GetGameObject();
    dim.SetActive(false);
    icon._HalfHideObj = &dim;

    engine::Sprite& portrait = TemplateParts::Picture(root, "CharSprite", "", kDepth + 6, {36, 36});
    portrait.GetTransform().SetLocalPosition({-28, -28, 0});
    portrait.GetGameObject().SetActive(false);
    icon._CharSprite = &portrait;

    engine::GameObject& equip =
        TemplateParts::Picture(root, "Equip", "Equip_Icon", kDepth + 6, {28, 20}).GetGameObject();
    equip.GetTransform().SetLocalPosition({28, -30, 0});
    equip.SetActive(false);
    icon._EquipIcon = &equip;

    icon._ItemCountLabel = &TemplateParts::Text(root, "Count", "", kDepth + 7, {20, -30}, {60, 20});
    icon._ItemEnchantLabel = &TemplateParts::Text(root, "Enchant", "", kDepth + 7, {-28, 30}, {40, 20});
    return &root;
  });
}

}  // namespace qv
