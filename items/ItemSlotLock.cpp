/*
 * Sells inventory slots from a tile in the inventory. Awake works out both prices from the current
 * capacity and shows one currency by its parity; a press then charges the group that is showing,
 * raises the capacity, saves it and has the inventory screen make its slots again. Because a
 * purchase adds an odd number of slots, the currency alternates: 30 costs coins, 33 cash, 36 coins
 * again.
 */
#include "items/ItemSlotLock.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/AlertType.h"
#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "items/MyInventoryUI.h"

namespace qv {

namespace {

// Without a UserMgr the capacity counts as 0, which prices cash at 1 and coins at 0.
std::int32_t Capacity() {
  const UserMgr* owner = UserMgr::Singleton.Get();
  return owner ? owner->_QVUserData._CurrentInventorySlotCount : 0;
}

void ShowCost(engine::GameObject* group, std::int32_t cost) {
  if (!group) return;
  if (engine::Transform* label = group->GetTransform().Find("Cost"))
    if (auto* text = label->GetGameObject().GetComponent<engine::Label>())
      text->SetText(engine::Format::N0(cost));
}

bool Shown(const engine::Ref<engine::GameObject>& group) { return group.Get() && group.Get()->ActiveSelf(); }

}  // namespace

// Capacity 27 costs 27 / 3 * 2 - 1 = 17, and from 33 on the cap of 20 holds.
std::int32_t ItemSlotLock::CashCostAt(std::int32_t capacity) {
  // Below capacity 3 the formula gives 0 or less, which would pay the player.
  return std::max(std::min(capacity / 3 * 2 - 1, 20), 1);
}

std::int32_t ItemSlotLock::CoinCostAt(std::int32_t capacity) {
  // The division drops the remainder, which rounds the price down to a full hundred: 31 gives
  // 2480, then 24, then 2400. Sixty-four bits keep the product from overflowing at large
  // capacities.
  const std::int64_t cost = static_cast<std::int64_t>(capacity) * 80 / 100 * 100;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(cost, 0, 5000));
}

void ItemSlotLock::Awake() {
  SetCost();
  SetCostLabel();
}

void ItemSlotLock::SetCost() {
  const std::int32_t capacity = Capacity();
  _CashCost = CashCostAt(capacity);
  _CoinCost = CoinCostAt(capacity);
}

// Run SetCost first: the amounts come from its fields, while the parity is read afresh here.
void ItemSlotLock::SetCostLabel() {
  ShowCost(_CoinCostObj.Get(), _CoinCost);
  ShowCost(_CashCostObj.Get(), _CashCost);
  const bool odd = Capacity() % 2 != 0;
  if (engine::GameObject* cash = _CashCostObj.Get()) cash->SetActive(odd);
  if (engine::GameObject* coin = _CoinCostObj.Get()) coin->SetActive(!odd);
}

void ItemSlotLock::UnlockItemSlot() {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (!owner) return;
  // A refused payment ends the purchase before anything is granted.
  if (Shown(_CoinCostObj) && !owner->SubCoin(_CoinCost)) return;
  if (Shown(_CashCostObj) && !owner->SubCash(_CashCost)) return;
  owner->_QVUserData._CurrentInventorySlotCount += kSlotsPerPurchase;
  // Paid slots must not wait for the screen to close.
  owner->SaveUserData();
  MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, "AddInvenSlot");
  // Comes last, so the screen works from the raised capacity.
  if (MyInventoryUI* screen = GetComponentInParent<MyInventoryUI>()) screen->MakeItemSlot();
}

void ItemSlotLock::RegisterTemplates() {
  engine::Resources::Register(std::string(MyInventoryUI::kUnlockPath), [] {
    engine::GameObject& tile = engine::GameObject::Create("ItemSlotUnLock");
    auto& face = tile.AddComponent<engine::Sprite>();
    face.SetSpriteName("ItemSlot_Lock");
    face.SetDepth(12);
    face.SetSize({68, 68});
    auto& lock = tile.AddComponent<ItemSlotLock>();
    TemplateParts::Text(tile, "Caption", MyUtil::GetLocalizeTextWithKey("Inven_AddSlot_01"), 13, {0, 14},
                        {68, 20});
    for (std::string_view currency : {"Coin", "Cash"}) {
      engine::GameObject& group = engine::GameObject::Create(std::string(currency) + "Cost", &tile);
      group.GetTransform().SetLocalPosition({0, -14, 0});
      TemplateParts::Picture(group, "Icon", currency == "Coin" ? "Icon_Coin" : "Icon_Cash", 13, {18, 18})
          .GetTransform()
          .SetLocalPosition({-24, 0, 0});
      TemplateParts::Text(group, "Cost", "", 13, {8, 0}, {50, 20});
      (currency == "Coin" ? lock._CoinCostObj : lock._CashCostObj) = &group;
    }
    tile.AddComponent<engine::Button>().onClick.Add(&lock, &ItemSlotLock::UnlockItemSlot);
    return &tile;
  });
}

}  // namespace qv
