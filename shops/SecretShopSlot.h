#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "items/ItemData.h"

namespace qv {

class ItemIcon;
class SecretShopUI;

// One goods entry of the secret shop: its item, stack size and price in cash or in tickets.
// Its goods index is its place in the window's goods list.
class SecretShopSlot : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/SecretShop/SecretShopSlot";
  static constexpr std::string_view kTicketCode = "Item_000501";

  std::shared_ptr<ItemData> _ItemData;
  std::int32_t _Count = 0;
  engine::Ref<ItemIcon> _ItemIcon;
  std::int32_t _CashCost = 0;
  std::int32_t _TicketCost = 0;
  engine::Ref<SecretShopUI> _SSUI;

  // Fills the slot with the goods at that index of the window.
  void SetGoods(SecretShopUI& screen, int goodsIndex);
  int GoodsIndex() const { return goodsIndex_; }

  void ShowInfo();
  void TouchBuyBtn();
  // Buys the goods of the window that began at windowStart: refused once that window has ended
  // or the goods are sold.
  void StartBuy(const std::string& windowStart);

  static void RegisterTemplates();

 private:
  int goodsIndex_ = -1;
};

}  // namespace qv
