/*
 * Builds and runs a two-tab shop: one tab trades cash for coins, the other lists cash packs.
 * BuildScreen creates both lists from the offer data, and ShowTab switches between them. A touched
 * coin offer goes from TouchSlot through a confirmation dialog to GetCoin, which takes the cash,
 * adds the coins and saves. The price is not stored separately: ReadOffer parses it from the
 * offer's labels, both before the dialog and again at payment. Cash packs do not take this path;
 * their touches go to RubyShopSlot.
 */
#include "shops/CoinCrystalShopUI.h"

#include <limits>
#include <optional>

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
#include "engine/ui/Format.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "shops/PurchaseList.h"
#include "shops/RubyShopSlot.h"
#include "shops/ShopAmount.h"
#include "shops/ShopOffers.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 600;
constexpr float kDimmedAlpha = 0.5f;

const engine::Label* ChildLabel(const engine::GameObject& parent, std::string_view name) {
  const engine::Transform* child = parent.GetTransform().Find(std::string(name));
  return child ? child->GetGameObject().GetComponent<engine::Label>() : nullptr;
}

// A missing label reads as an empty string, so ReadOffer can treat it like any other text and
// quote it in its log line.
std::string LabelText(const engine::GameObject& parent, std::string_view name) {
  const engine::Label* label = ChildLabel(parent, name);
  return label ? label->Text() : std::string();
}

// A tab button: its alpha and its "Lock" child.
void SetTabButton(engine::GameObject* button, bool active) {
  if (button == nullptr) return;
  if (auto* face = button->GetComponent<engine::Sprite>()) face->SetAlpha(active ? kDimmedAlpha : 1.0f);
  // The "Lock" picture is a translucent cover, drawn at depth 5 over the button's 3, and shown on
  // the tab that is already open.
  if (engine::Transform* lock = button->GetTransform().Find("Lock")) lock->GetGameObject().SetActive(active);
}

engine::GameObject& TabButton(engine::GameObject& root, std::string name, std::string_view caption,
                              engine::Vector2 at) {
  engine::GameObject& button =
      TemplateParts::CaptionButton(root, std::move(name), caption, 3, at).GetGameObject();
  // Starts hidden; the ShowTab call made from Start decides which of the two tabs gets its cover.
  TemplateParts::Picture(button, "Lock", "Tab_Lock", 5, {200, 72}, engine::Color(1, 1, 1, 0.3f))
      .GetGameObject()
      .SetActive(false);
  return button;
}

engine::GameObject& ListHolder(engine::GameObject& root, std::string name, engine::Vector2 at) {
  engine::GameObject& list = engine::GameObject::Create(std::move(name), &root);
  list.GetTransform().SetLocalPosition(at);
  return list;
}

// Cells of 170 by 200 hold slots of 160 by 190, which leaves a gap of 10 both ways.
engine::Grid& Row(engine::GameObject& list, std::string name) {
  engine::GameObject& row = engine::GameObject::Create(std::move(name), &list);
  auto& grid = row.AddComponent<engine::Grid>();
  grid.cellWidth = 170.0f;
  grid.cellHeight = 200.0f;
  return grid;
}

// The child names "Value", "Bonus" and "Cost" are what ReadOffer looks up, and the texts put here
// are what it parses. The object's name counts too: TouchSlot ignores an offer whose name does not
// contain "Coin".
void BuildCoinOffer(engine::GameObject& row, CoinCrystalShopUI& screen, const ShopOffers::CoinOffer& offer) {
  engine::Sprite& face = TemplateParts::Picture(row, offer.name, "Shop_Slot", 4, {160, 190});
  engine::GameObject& object = face.GetGameObject();
  // The coins first: the offer's caption is what it gives.
  TemplateParts::Text(object, "Value", offer.value, 5, {0, 50}, {150, 40});
  TemplateParts::Text(object, "Bonus", offer.bonus, 5, {0, 10}, {150, 36});
  TemplateParts::Text(object, "Cost", offer.cost, 5, {0, -60}, {150, 40});
  // The offer's own object is bound as the argument, so a single handler on the screen can tell
  // which offer was touched.
  object.AddComponent<engine::Button>().onClick.Add(&screen, &CoinCrystalShopUI::TouchSlot, &object);
}

// The object is named after the product ID, and the value and bonus labels are handed to
// RubyShopSlot through its fields instead of being found by name. The price is a text on the card
// that is not passed on.
void BuildCashPack(engine::GameObject& row, const ShopOffers::CashPack& pack) {
  engine::Sprite& face = TemplateParts::Picture(row, pack.productId, "Shop_Slot", 4, {160, 190});
  engine::GameObject& object = face.GetGameObject();
  auto& slot = object.AddComponent<RubyShopSlot>();
  slot.valueLabel = &TemplateParts::Text(object, "valueLabel", pack.value, 5, {0, 50}, {150, 40});
  slot.bonusLabel = &TemplateParts::Text(object, "bonusLabel", pack.bonus, 5, {0, 10}, {150, 36});
  TemplateParts::Text(object, "Price", pack.price, 5, {0, -60}, {150, 40});
  object.AddComponent<engine::Button>().onClick.Add(&slot, &RubyShopSlot::TouchBuy);
}

engine::GameObject* BuildScreen() {
  const ShopOffers::CoinShop offers = ShopOffers::CoinShopFromData();
  engine::GameObject& root = TemplateParts::Screen("CoinCrystalShopUI", kPanelDepth);
  auto& screen = root.AddComponent<CoinCrystalShopUI>();
  TemplateParts::Backdrop(root, 0);
  TemplateParts::Picture(root, "BG", "Popup_BG", 1, {1000, 640});
  TemplateParts::Text(root, "Title", MyUtil::GetLocalizeTextWithKey("CoinShop_Title_01"), 2, {0, 280},
                      {600, 50});

  engine::GameObject& coinBtn = TabButton(root, "CoinBtn", "CoinShop_CoinTab_01", {-110, 210});
  coinBtn.GetComponent<engine::Button>()->onClick.Add(&screen, &CoinCrystalShopUI::ShowCoinList);
  engine::GameObject& cashBtn = TabButton(root, "CashBtn", "CoinShop_CashTab_01", {110, 210});
  cashBtn.GetComponent<engine::Button>()->onClick.Add(&screen, &CoinCrystalShopUI::ShowCrystalList);
  screen._CoinBtn = &coinBtn;
  screen._CashBtn = &cashBtn;
  // The marker is 220 by 90 at depth 2, so it shows as a rim behind a tab whose cover is 200 by
  // 72. Both markers repeat the positions of their tab buttons and must move with them.
  screen._SelectCoin =
      &TemplateParts::Picture(root, "SelectCoin", "Tab_Select", 2, {220, 90}).GetGameObject();
  screen._SelectCoin->GetTransform().SetLocalPosition({-110, 210, 0});
  screen._SelectCrystal =
      &TemplateParts::Picture(root, "SelectCrystal", "Tab_Select", 2, {220, 90}).GetGameObject();
  screen._SelectCrystal->GetTransform().SetLocalPosition({110, 210, 0});

  // Both lists stand at the same position, so ShowTab must keep one of them hidden.
  engine::GameObject& coinList = ListHolder(root, "CoinList", {-340, 60});
  engine::Grid& coinRow = Row(coinList, "Offers");
  for (const ShopOffers::CoinOffer& offer : offers.coinOffers)
    BuildCoinOffer(coinRow.GetGameObject(), screen, offer);
  screen._CoinList = &coinList;

  engine::GameObject& cashList = ListHolder(root, "CashList", {-340, 60});
  engine::Grid& cashRow = Row(cashList, "Packs");
  for (const ShopOffers::CashPack& pack : offers.cashPacks) BuildCashPack(cashRow.GetGameObject(), pack);
  // Being a child of the cash list, it appears and disappears with that tab. Its offset cancels
  // the list's: -340 + 340 = 0 and 60 - 230 = -170 on the screen.
  PurchaseList::Build(cashList, {340, -230});
  screen._CashList = &cashList;

  TemplateParts::CaptionButton(root, "CoinShopCloseBtn", "CoinShop_Close_01", 3, {400, 280})
      .onClick.Add(&screen, &CoinCrystalShopUI::TouchClose);
  return &root;
}

}  // namespace

// Only the exact text "Coin" opens the coin tab; anything else, including a type that was never
// set, opens the cash tab.
void CoinCrystalShopUI::Start() {
  if (_Type == "Coin") ShowCoinList();
  else ShowCrystalList();
}

// Just stores the type. Start reads it once, so it has to be set before Start runs; a later call
// does not switch the tab.
void CoinCrystalShopUI::SetShopType(std::string sender) { _Type = std::move(sender); }

void CoinCrystalShopUI::ShowCoinList() { ShowTab(true); }

void CoinCrystalShopUI::ShowCrystalList() { ShowTab(false); }

// Also runs when the screen opens, so the touch sound plays then as well as on a tab touch.
void CoinCrystalShopUI::ShowTab(bool coin) {
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound("Touch_01");
  engine::SetShown(_SelectCoin.Get(), coin);
  engine::SetShown(_SelectCrystal.Get(), !coin);
  // The open tab's button is the dimmed, locked one.
  SetTabButton(_CoinBtn.Get(), coin);
  SetTabButton(_CashBtn.Get(), !coin);
  engine::SetShown(_CoinList.Get(), coin);
  engine::SetShown(_CashList.Get(), !coin);
}

// Returns true only when all three texts can be read, and writes to price only in that case. A
// value of 100 with a bonus of 20 gives 120 coins; a bonus of 0 is accepted, but the cost must be
// at least 1.
bool CoinCrystalShopUI::ReadOffer(const engine::GameObject& offer, CoinPrice& price) {
  const std::string cost = LabelText(offer, "Cost");
  const std::string value = LabelText(offer, "Value");
  const std::string bonus = LabelText(offer, "Bonus");
  const std::optional<std::int32_t> c = ShopAmount::ReadPositive(cost);
  const std::optional<std::int32_t> v = ShopAmount::Read(value);
  const std::optional<std::int32_t> b = ShopAmount::Read(bonus);
  // Added in 64 bits because two valid 32-bit amounts can overflow together: 2,000,000,000 +
  // 2,000,000,000 is 4,000,000,000, which the check below then refuses. The -1 just fills in when
  // an amount could not be read.
  const std::int64_t coins = v && b ? static_cast<std::int64_t>(*v) + *b : -1;
  // The tests for missing amounts come first, so *v and *b are not read when they are empty.
  if (!c || !v || !b || *v < 0 || *b < 0 || coins > std::numeric_limits<std::int32_t>::max()) {
    engine::Log::Error("CoinCrystalShopUI: the offer " + offer.Name() + " (cost \"" + cost + "\", value \"" +
                       value + "\", bonus \"" + bonus +
                       "\") does not read as a price of at least 1 and coins; refused");
    return false;
  }
  price.cost = *c;
  price.coins = static_cast<std::int32_t>(coins);
  return true;
}

void CoinCrystalShopUI::TouchSlot(engine::GameObject* sender) {
  if (sender == nullptr || sender->Name().find("Coin") == std::string::npos) return;
  CoinPrice price;
  // Read before the dialog is made, so an offer that cannot be parsed never asks for confirmation.
  // The same reading supplies the coin total shown in the question.
  if (!ReadOffer(*sender, price)) return;
  // Remembers the offer for GetCoin, which runs later from the dialog and receives no argument.
  _SelectObject = sender;
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(SystemAlertUI::kPath, MyUtil::GetMainUI());
  SystemAlertUI* dialog = made ? made->GetComponent<SystemAlertUI>() : nullptr;
  if (dialog == nullptr) return;
  dialog->SetSystemAlert(MyUtil::GetLocalizeTextWithKey("구입 확인"),
                         MyUtil::GetLocalizeTextWithKey("BuyCoin_02", engine::Format::N0(price.coins)));
  // DoneMethod belongs to the dialog class, not to this shop, so the callback may outlive the
  // screen. It captures a Ref and tests it, so confirming after the shop has been destroyed does
  // nothing.
  SystemAlertUI::DoneMethod.Add([self = engine::Ref<CoinCrystalShopUI>(this)] {
    if (CoinCrystalShopUI* shop = self.Get()) shop->GetCoin();
  });
}

// Reads the offer afresh instead of keeping the price from TouchSlot, and gives up if the offer
// object has gone in the meantime.
void CoinCrystalShopUI::GetCoin() {
  UserMgr* owner = UserMgr::Singleton.Get();
  const engine::GameObject* offer = _SelectObject.Get();
  CoinPrice price;
  if (owner == nullptr || offer == nullptr || !ReadOffer(*offer, price)) return;
  // Compared here first so that a shortage brings up the NoCash alert. A balance equal to the cost
  // is enough.
  if (owner->_QVUserData._Cash < price.cost) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "NoCash_01");
    return;
  }
  // The coins are added only after the cash has really been taken; a refusal leaves the balance
  // and the save untouched.
  if (!owner->SubCash(price.cost)) return;
  owner->AddCoin(price.coins);
  MyUtil::ShowAlertWithLocalizeKey(AlertType::Normal, "BuyCoin_01");
  // Comes after both changes, so that the payment and the coins are stored together.
  owner->SaveUserData();
}

void CoinCrystalShopUI::TouchClose() { engine::Destroy(&GetGameObject()); }

void CoinCrystalShopUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), BuildScreen);
  // The cash tab contains a purchase list, so its templates are registered along with this
  // screen's and one call covers both.
  PurchaseList::RegisterTemplates();
}

}  // namespace qv
