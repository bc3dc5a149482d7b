/*
 * Sells consumables for coins, with a grid of items beside an info panel that holds the buy
 * button. BuildScreen lays out bare entries named by item code; Start fills in their icons and
 * names and hides the info panel. Pressing an entry runs ShowItemInfo, which stores the code and
 * price in _ItemCode and _BuyPrice, and TouchBuyBtn later acts on those two fields. A purchase
 * checks the price and the inventory room, takes the coins, adds one item and then saves the user
 * data.
 */
#include "shops/PotionShopUI.h"

#include <string>
#include <vector>

#include "core/AlertType.h"
#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "items/ItemDetailInfo.h"
#include "items/ItemIcon.h"
#include "items/MyItemIconType.h"
#include "meta/MyQuestCode.h"
#include "shops/ShopOffers.h"
#include "shops/ShopUI.h"
#include "tables/Item_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 500;
// Compared with the text of the price label, not with the number, so it has to match how
// ShowItemInfo formats a price of -1.
constexpr std::string_view kNotForSale = "-1";

// Accepts a null parent and answers null, so lookups can be chained and tested once at the end.
engine::GameObject* ChildOf(const engine::GameObject* parent, std::string_view name) {
  engine::Transform* child = parent ? parent->GetTransform().Find(std::string(name)) : nullptr;
  return child ? &child->GetGameObject() : nullptr;
}

// Null when the parent, the child or its label component is absent; callers skip the text in that
// case.
engine::Label* LabelOf(const engine::GameObject* parent, std::string_view name) {
  engine::GameObject* child = ChildOf(parent, name);
  return child ? child->GetComponent<engine::Label>() : nullptr;
}

// The object name is the item code: Start reads it for the icon and caption, and ShowItemInfo
// reads it from the pressed entry. Changing the name would change what is sold.
void BuildEntry(engine::GameObject& list, PotionShopUI& screen, const std::string& code) {
  engine::GameObject& entry = TemplateParts::Picture(list, code, "Shop_Slot", 4, {150, 170}).GetGameObject();
  // The name first: it is the entry's caption.
  TemplateParts::Text(entry, "ItemName", "", 6, {0, -60}, {140, 40});
  // An empty anchor; Start puts the item icon into it.
  engine::GameObject::Create("ItemPos", &entry).GetTransform().SetLocalPosition({0, 15, 0});
  entry.AddComponent<engine::Button>().onClick.Add(&screen, &PotionShopUI::ShowItemInfo, &entry);
}

engine::GameObject* BuildScreen() {
  const std::vector<std::string> codes = ShopOffers::PotionShopFromData();
  engine::GameObject& root = TemplateParts::Screen("PotionShopUI", kPanelDepth);
  auto& screen = root.AddComponent<PotionShopUI>();
  TemplateParts::Backdrop(root, 0);
  TemplateParts::Picture(root, "BG", "Popup_BG", 1, {1000, 640});
  TemplateParts::Text(root, "Title", MyUtil::GetLocalizeTextWithKey("PotionShop_Title_01"), 2, {0, 280},
                      {600, 50});

  engine::GameObject& list = engine::GameObject::Create("ItemList", &root);
  list.GetTransform().SetLocalPosition({-420, 170, 0});
  auto& grid = list.AddComponent<engine::Grid>();
  grid.cellWidth = 160.0f;
  grid.cellHeight = 180.0f;
  // Four columns of 160 put the entries of a row at 0, 160, 320 and 480 from the first; a fifth
  // item begins the next row, 180 away.
  grid.maxPerLine = 4;
  // The entries need the screen component as their click target, so it is added to the root before
  // this loop.
  for (const std::string& code : codes) BuildEntry(list, screen, code);
  screen._ItemList = &list;

  engine::GameObject& info = TemplateParts::Picture(root, "InfoUI", "Info_BG", 3, {340, 560}).GetGameObject();
  info.GetTransform().SetLocalPosition({300, -20, 0});
  engine::GameObject::Create("ItemPos", &info).GetTransform().SetLocalPosition({0, 210, 0});
  TemplateParts::Text(info, "ItemName", "", 5, {0, 140}, {320, 40});
  TemplateParts::Text(info, "Current", "", 5, {0, 100}, {320, 36});
  engine::GameObject& detail = engine::GameObject::Create("DetailPanel", &info);
  detail.GetTransform().SetLocalPosition({0, -20, 0});
  // Start hangs the item detail sheet under this object, so the reference must be set before Start
  // runs.
  screen._ItemDetailPanel = &detail;
  TemplateParts::Text(info, "Price", "", 5, {0, -180}, {320, 40});
  TemplateParts::CaptionButton(info, "BuyBtn", "PotionShop_Buy_01", 5, {0, -240})
      .onClick.Add(&screen, &PotionShopUI::TouchBuyBtn);
  screen._InfoUI = &info;

  TemplateParts::CaptionButton(root, "TOCBtn", "PotionShop_TOC_01", 3, {-400, -280})
      .onClick.Add(&screen, &PotionShopUI::ShowTOCUI);
  TemplateParts::CaptionButton(root, "PotionShopCloseBtn", "PotionShop_Close_01", 3, {400, 280})
      .onClick.Add(&screen, &PotionShopUI::TouchClose);
  return &root;
}

}  // namespace

engine::GameObject* PotionShopUI::InfoChild(std::string_view name) const {
  return ChildOf(_InfoUI.Get(), name);
}

// Relies on _InfoUI being assigned by now. Without it _PriceLabel stays empty, and TouchBuyBtn
// returns at its first test.
void PotionShopUI::Awake() { _PriceLabel = LabelOf(_InfoUI.Get(), "Price"); }

void PotionShopUI::Start() {
  // One detail sheet is made here and reused for each item shown. Its own icon is hidden because
  // the info panel has an icon at ItemPos.
  if (engine::GameObject* made =
          SimpleScript::MakeObjectWithParent(ItemDetailInfo::kPath, _ItemDetailPanel.Get())) {
    detail_ = made;
    if (auto* sheet = made->GetComponent<ItemDetailInfo>()) sheet->HideItemIcon();
  }
  // The panel stays hidden until an entry is pressed; it is hidden before the list check so that a
  // missing list cannot leave it open.
  if (engine::GameObject* info = _InfoUI.Get()) info->SetActive(false);
  engine::GameObject* list = _ItemList.Get();
  if (list == nullptr) return;
  for (int i = 0; i < list->GetTransform().ChildCount(); ++i) {
    engine::GameObject& entry = list->GetTransform().GetChild(i)->GetGameObject();
    if (ItemIcon* icon = ItemIcon::MakeIn(ChildOf(&entry, "ItemPos")))
      icon->SetItemIconWithItemCode(MyItemIconType::Sprite, entry.Name());
    if (engine::Label* name = LabelOf(&entry, "ItemName")) name->SetText(MyUtil::GetItemName(entry.Name()));
  }
}

// Makes the pressed entry the current item. The code, the price and the labels are all replaced
// here, so the buy button works on the item that was pressed last.
void PotionShopUI::ShowItemInfo(engine::GameObject* sender) {
  engine::GameObject* info = _InfoUI.Get();
  if (sender == nullptr || info == nullptr) return;
  // Hidden and shown again, so its opening effect replays.
  info->SetActive(false);
  info->SetActive(true);
  _ItemCode = sender->Name();

  // These children are looked up on the first press and kept; later presses reuse the references
  // while they still hold an object.
  if (!_Info_ItemPos) _Info_ItemPos = InfoChild("ItemPos");
  if (!_Info_ItemName) _Info_ItemName = LabelOf(info, "ItemName");
  if (!_Info_CurrentLabel) _Info_CurrentLabel = LabelOf(info, "Current");
  if (ItemIcon* icon = ItemIcon::MakeIn(_Info_ItemPos.Get()))
    icon->SetItemIconWithItemCode(MyItemIconType::Sprite, _ItemCode);
  if (engine::Label* name = _Info_ItemName.Get()) name->SetText(MyUtil::GetItemName(_ItemCode));

  ItemDetailInfo* sheet = detail_ ? detail_->GetComponent<ItemDetailInfo>() : nullptr;
  if (sheet != nullptr) {
    // When no item data can be made for the code, the sheet is not updated, while the name, price
    // and count still are.
    if (std::shared_ptr<ItemData> item = MyUtil::MakeNewItemData(_ItemCode)) sheet->SetItemData(item);
  }

  const Item_DbRow* row = TableRegistry::_Item_DB->GetRow(_ItemCode);
  // A code without a table row gets -1, the same value that marks an item as not for sale, so the
  // buy button ignores it.
  _BuyPrice = row != nullptr ? row->_BuyPrice : -1;
  if (engine::Label* price = _PriceLabel.Get()) price->SetText(engine::Format::N0(_BuyPrice));
  ShowCurrentCount();
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound("Touch_01");
}

// Reads the inventory anew each time, which is why it is called both on showing an item and after
// a purchase. It needs _Info_CurrentLabel, which ShowItemInfo looks up.
void PotionShopUI::ShowCurrentCount() {
  if (engine::Label* current = _Info_CurrentLabel.Get())
    current->SetText(MyUtil::GetLocalizeTextWithKey(
        "HaveItemCount", engine::Format::N0(MyUtil::GetItemCountFromInventory(_ItemCode))));
}

// The tests run from cheapest to final: a price label and a chosen item, a positive price, an
// owner, room for the item, and last the coins. Up to the coin step nothing has been changed, so
// each of those exits can simply return.
void PotionShopUI::TouchBuyBtn() {
  engine::Label* price = _PriceLabel.Get();
  if (price == nullptr || price->Text() == kNotForSale || _ItemCode.empty()) return;
  // The text test above stops -1 alone. A price of 0 or -5 gets past it and is refused here, since
  // subtracting a negative price would add coins.
  if (_BuyPrice < 1) {
    engine::Log::Error("PotionShopUI: " + _ItemCode + " has the price " + std::to_string(_BuyPrice) +
                       "; it is not sold for nothing");
    return;
  }
  UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr) return;
  // Room first, so a full inventory never takes the coins.
  if (MyUtil::GetInventoryRoom(_ItemCode) < 1) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "BuyAlert_02");
    return;
  }
  // False means the coins were not taken, so the purchase ends without an item.
  if (!owner->SubCoin(_BuyPrice)) return;
  if (!owner->AddItemToInventory(_ItemCode, 1)) {
    // The room test makes this unreachable; should it happen, the price goes back as it was taken.
    engine::Log::Error("PotionShopUI: " + _ItemCode + " did not enter the inventory; the coins go back");
    owner->_QVUserData._Coin += _BuyPrice;
    UserMgr::LoadTopInfo();
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "BuyAlert_02");
    return;
  }
  MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, "BuyAlert_01");
  SimpleScript::MakeObjectWithParent(kEffectPath, MyUtil::GetMainUI());
  // Comes after the item was added, so the label counts the new one: 3 owned becomes 4.
  ShowCurrentCount();
  MyUtil::CheckQuestCode(MyQuestCode::Buy_Item_01);
  // Saved after the coins, the inventory and the quest check, so one save covers the whole
  // purchase.
  owner->SaveUserData();
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound("GetCoin");
}

void PotionShopUI::ShowTOCUI() { SimpleScript::MakeObjectWithParent(ShopUI::kTOCPath, MyUtil::GetMainUI()); }

void PotionShopUI::TouchClose() { engine::Destroy(&GetGameObject()); }

void PotionShopUI::RegisterTemplates() { engine::Resources::Register(std::string(kPath), BuildScreen); }

}  // namespace qv
