#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace qv {

// The coin shop: a coin tab of coin offers paid in cash and a cash tab of cash packs bought
// from the store. Offers and packs are objects of the template; their amounts are read back
// from their labels.
class CoinCrystalShopUI : public engine::Component {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/Shop/CoinCrystalShopUI";

  engine::Ref<engine::GameObject> _CoinBtn;
  engine::Ref<engine::GameObject> _CashBtn;
  engine::Ref<engine::GameObject> _CoinList;
  engine::Ref<engine::GameObject> _CashList;
  engine::Ref<engine::GameObject> _SelectObject;
  engine::Ref<engine::GameObject> _SelectCrystal;
  engine::Ref<engine::GameObject> _SelectCoin;
  // The tab asked for: "Coin" opens the coin tab, anything else the cash tab.
  std::string _Type;

  void Start() override;

  void SetShopType(std::string sender);
  void ShowCoinList();
  void ShowCrystalList();
  // Asks to buy a coin offer; objects whose name lacks "Coin" are ignored.
  void TouchSlot(engine::GameObject* sender);
  // The confirmed purchase of _SelectObject.
  void GetCoin();
  void TouchClose();

  static void RegisterTemplates();

 private:
  struct CoinPrice {
    std::int32_t cost = 0;
    std::int32_t coins = 0;
  };
  // Price and coins of an offer; false (logged) when they do not read or the price is below 1.
  static bool ReadOffer(const engine::GameObject& offer, CoinPrice& price);
  void ShowTab(bool coin);
};

}  // namespace qv
