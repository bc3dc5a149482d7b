/*
 * Shows one entry of the secret shop's goods and carries a purchase from the button to the saved
 * data. SetGoods takes the item, count and price of the entry; TouchBuyBtn opens a confirm dialog,
 * and its answer calls StartBuy, which checks everything again because time passes while the
 * dialog is open. A purchase is recorded as the goods index in _BuyIndexList, so that index must
 * keep pointing into the same goods list.
 */
#include "shops/SecretShopSlot.h"

#include <algorithm>
#include <string>

#include "core/AlertType.h"
#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/SystemAlertUI.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "items/ItemIcon.h"
#include "items/MyItemIconType.h"
#include "shops/SecretShopUI.h"

namespace qv {

namespace {

constexpr std::string_view kEffectPath = "Effect/LobbyScene/WhiteEffect_02";

engine::GameObject* ChildAt(engine::GameObject& parent, std::string_view path) {
  engine::Transform* child = parent.GetTransform().Find(std::string(path));
  return child ? &child->GetGameObject() : nullptr;
}

void SetShown(engine::GameObject& parent, std::string_view path, bool shown) {
  if (engine::GameObject* child = ChildAt(parent, path)) child->SetActive(shown);
}

// The list holds goods indexes, not item codes, so two entries of the same item sell separately.
bool Sold(const MySecretShopData& shop, int goodsIndex) {
  return std::find(shop._BuyIndexList.begin(), shop._BuyIndexList.end(), goodsIndex) !=
         shop._BuyIndexList.end();
}

// Takes count units of the code from as many stacks as it needs.
void TakeFromStacks(UserMgr& owner, std::string_view code, int count) {
  // Each pass finds the first stack with units left and takes at most that many: 5 from stacks of
  // 3 and 4 asks for 3, then for 2. The search ends before RemoveItem runs, so the inventory is
  // not changed while it is walked.
  while (count > 0) {
    int first = 0;
    for (const auto& entry : owner._QVUserData._Inventory)
      if (entry && entry->_ItemData && entry->_ItemData->_ItemCode == code && entry->_Count > 0) {
        first = entry->_Count;
        break;
      }
    // Without this exit take would be 0 and count would never shrink.
    if (first == 0) {
      engine::Log::Error("SecretShopSlot: " + std::to_string(count) + " " + std::string(code) +
                         " more were to be taken than the inventory holds");
      return;
    }
    const int take = std::min(first, count);
    owner.RemoveItem(code, take);
    count -= take;
  }
}

engine::GameObject* BuildSlot() {
  engine::GameObject& root = engine::GameObject::Create("SecretShopSlot");
  TemplateParts::Picture(root, "BG", "Shop_Slot", 4, {160, 190});
  auto& slot = root.AddComponent<SecretShopSlot>();
  // The name first: it is the slot's caption.
  TemplateParts::Text(root, "ItemName", "", 6, {0, -70}, {150, 40});
  engine::GameObject::Create("ItemPos", &root).GetTransform().SetLocalPosition({0, 20, 0});
  engine::GameObject& costType = engine::GameObject::Create("CostType", &root);
  costType.GetTransform().SetLocalPosition({-55, 70, 0});
  TemplateParts::Picture(costType, "A", "Icon_Cash", 7, {30, 30}).GetGameObject().SetActive(false);
  TemplateParts::Picture(costType, "B", "Icon_Ticket", 7, {30, 30}).GetGameObject().SetActive(false);
  TemplateParts::Text(root, "SoldOut", MyUtil::GetLocalizeTextWithKey("SecretShop_SoldOut_01"), 8, {0, 20},
                      {150, 40})
      .GetGameObject()
      .SetActive(false);
  root.AddComponent<engine::Button>().onClick.Add(&slot, &SecretShopSlot::ShowInfo);
  TemplateParts::CaptionButton(root, "BuyBtn", "SecretShop_Buy_01", 7, {0, -110})
      .onClick.Add(&slot, &SecretShopSlot::TouchBuyBtn);
  return &root;
}

}  // namespace

void SecretShopSlot::SetGoods(SecretShopUI& screen, int goodsIndex) {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr) return;
  const MySecretShopData& shop = owner->_QVUserData._SecretShopData;
  if (goodsIndex < 0 || static_cast<std::size_t>(goodsIndex) >= shop._GoodsList.size()) return;
  _SSUI = &screen;
  goodsIndex_ = goodsIndex;
  _ItemData = shop._GoodsList[static_cast<std::size_t>(goodsIndex)];
  // A null entry leaves the slot blank; with _ItemData null, ShowInfo selects nothing and the buy
  // path stops at its first check.
  if (!_ItemData) return;
  engine::GameObject& root = GetGameObject();
  root.SetName("Goods_" + std::to_string(goodsIndex + 1));
  // From here on the button is found as Buy_1, Buy_2 and so on, not as BuyBtn.
  if (engine::GameObject* buy = ChildAt(root, "BuyBtn"))
    buy->SetName("Buy_" + std::to_string(goodsIndex + 1));
  if (engine::GameObject* name = ChildAt(root, "ItemName"))
    if (auto* label = name->GetComponent<engine::Label>()) label->SetText(MyUtil::GetItemName(*_ItemData));

  _Count = MyUtil::GetSecretShopGoodsCount(_ItemData->_ItemCode);
  if (ItemIcon* icon = ItemIcon::MakeIn(ChildAt(root, "ItemPos"))) {
    _ItemIcon = icon;
    icon->SetItemIconWithItemData(MyItemIconType::Sprite, _ItemData, _Count);
  }
  SetShown(root, "SoldOut", Sold(shop, goodsIndex));
  // The sign of the price picks the currency: 300 costs 300 cash, -5 costs 5 tickets, and 0 leaves
  // both costs at 0 and both icons hidden.
  const int price = MyUtil::GetSecretShopGoodsCost(_ItemData->_ItemCode);
  _CashCost = price > 0 ? price : 0;
  _TicketCost = price < 0 ? -price : 0;
  SetShown(root, "CostType/A", _CashCost > 0);
  SetShown(root, "CostType/B", _CashCost <= 0 && _TicketCost > 0);
}

void SecretShopSlot::ShowInfo() {
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound("Touch_01");
  if (SecretShopUI* screen = _SSUI.Get(); screen != nullptr && _ItemData) screen->SelectSlot(*this);
}

void SecretShopSlot::TouchBuyBtn() {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr || !_ItemData) return;
  const MySecretShopData& shop = owner->_QVUserData._SecretShopData;
  if (Sold(shop, goodsIndex_)) return;
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(SystemAlertUI::kPath, MyUtil::GetMainUI());
  SystemAlertUI* dialog = made ? made->GetComponent<SystemAlertUI>() : nullptr;
  if (dialog == nullptr) return;
  dialog->SetSystemAlert(MyUtil::GetLocalizeTextWithKey("System Massage"),
                         MyUtil::GetLocalizeTextWithKey("Check_Buy_01", MyUtil::GetItemName(*_ItemData)));
  // The dialog buys from the window it was opened in.
  SystemAlertUI::DoneMethod.Add([self = engine::Ref<SecretShopSlot>(this), window = shop._StartTime] {
    // The slot may be gone by the time the dialog is answered, for instance when the screen closed
    // at the end of the window, so it is looked up through the Ref.
    if (SecretShopSlot* slot = self.Get()) {
      slot->StartBuy(window);
    } else {
      engine::Log::Warning("SecretShopSlot: the goods screen closed before the purchase; nothing is bought");
    }
  });
}

void SecretShopSlot::StartBuy(const std::string& windowStart) {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr || !_ItemData) return;
  MySecretShopData& shop = owner->_QVUserData._SecretShopData;
  // The start text tells one window from the next; the index and item checks also catch a goods
  // list that was replaced under the same start text. Items are compared as pointers, so a new
  // object with an equal code does not count as the same goods.
  if (shop._StartTime != windowStart || goodsIndex_ < 0 ||
      static_cast<std::size_t>(goodsIndex_) >= shop._GoodsList.size() ||
      shop._GoodsList[static_cast<std::size_t>(goodsIndex_)] != _ItemData) {
    engine::Log::Warning("SecretShopSlot: the window of " + windowStart + " has ended; " +
                         _ItemData->_ItemCode + " is not bought");
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "SecretShop_Expired_01");
    return;
  }
  if (Sold(shop, goodsIndex_)) return;

  // Same test as in SecretShopUI::SelectSlot: goods without a cash price are paid in tickets.
  const bool tickets = _CashCost < 1;
  // Tickets are only counted here; they are taken after the item has entered the inventory.
  if (tickets && MyUtil::GetItemCountFromInventory(kTicketCode) < _TicketCost) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "No_Ticket_01");
    return;
  }
  // Room first, so a full inventory never takes the tickets or the cash.
  if (MyUtil::GetInventoryRoom(_ItemData->_ItemCode) < std::max(_Count, 1)) {
    // A count below 1 still asks for room for one unit.
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "NoInven_01");
    return;
  }
  // Cash goes before the item is added, so a failed add below has to give it back; tickets need no
  // refund because they are still untouched.
  if (!tickets && !owner->SubCash(_CashCost)) return;
  // The goods stay in the window's list; the inventory gets its own item.
  if (!owner->AddItemToInventory(_ItemData->Clone(), _Count)) {
    engine::Log::Error("SecretShopSlot: " + _ItemData->_ItemCode + " did not enter the inventory");
    if (!tickets) {
      owner->AddCash(_CashCost);
      owner->SaveUserData();
    }
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "NoInven_01");
    return;
  }
  if (tickets) TakeFromStacks(*owner, kTicketCode, _TicketCost);

  SimpleScript::MakeObjectWithParent(kEffectPath, MyUtil::GetMainUI());
  MyUtil::ShowAlertWithLocalizeKey(AlertType::Normal, "Get_Item_01", MyUtil::GetItemName(*_ItemData));
  shop._BuyIndexList.push_back(goodsIndex_);
  // Saved before the redraw replaces this slot.
  owner->SaveUserData();
  // ShowGoodsList destroys the grid's children, this slot among them, so no code may rely on the
  // slot after this call.
  if (SecretShopUI* screen = _SSUI.Get()) screen->ReloadGoodsList();
}

void SecretShopSlot::RegisterTemplates() { engine::Resources::Register(std::string(kPath), BuildSlot); }

}  // namespace qv
