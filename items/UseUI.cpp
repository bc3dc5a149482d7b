/*
 * Shows one inventory entry, named by its unique id, and spends it a unit at a time. SetUniqueID
 * fills the dialog or hands over to the evolution screen. Each tap runs UseItem, which reads the
 * entry afresh, sorts its code into a kind of use, checks for room, grants, takes one unit away,
 * saves and redraws the count. Boxes draw a reward from a gacha group and pass it to GiveDrawn,
 * which adds it and opens the popup. ShowItemCount closes the dialog once the entry is gone.
 */
#include "items/UseUI.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/AlertType.h"
#include "core/ETCMenuUI.h"
#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/ScreenCheck.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/random/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "items/GetItemUI.h"
#include "items/InventoryData.h"
#include "items/ItemIcon.h"
#include "items/MyInventoryUI.h"
#include "items/MyItemType.h"
#include "tables/Item_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

constexpr std::string_view kWho = "UseUI";
constexpr int kPanelDepth = 500;
// Dims the use button's sprite when the item has no use, alongside disabling the button.
constexpr float kButtonOffAlpha = 0.3f;

enum class Use { None, Coin, Ticket, Cash, BoxA, BoxAA, BoxB };

// Both the button state and UseItem go by this table, so a code added here becomes usable in both
// places. Neighbouring codes can differ in kind: Item_000410 is BoxA while Item_000411 is BoxB.
Use UseOf(std::string_view code) {
  struct Entry {
    std::string_view code;
    Use use;
  };
  static constexpr std::array<Entry, 12> kUses = {{{"Item_000101", Use::Coin},
                                                   {"Item_000102", Use::Coin},
                                                   {"Item_000201", Use::Ticket},
                                                   {"Item_000202", Use::Ticket},
                                                   {"Item_000301", Use::Cash},
                                                   {"Item_000302", Use::Cash},
                                                   {"Item_000401", Use::BoxA},
                                                   {"Item_000402", Use::BoxA},
                                                   {"Item_000403", Use::BoxA},
                                                   {"Item_000410", Use::BoxA},
                                                   {"Item_000600", Use::BoxAA},
                                                   {"Item_000411", Use::BoxB}}};
  for (const Entry& entry : kUses)
    if (entry.code == code) return entry.use;
  return Use::None;
}

// The gacha group of a box is held in its row's _Name_SpriteName. A code without a row gives an
// empty string.
std::string GroupOf(std::string_view code) {
  const Item_DbRow* row = TableRegistry::_Item_DB->GetRow(code);
  return row ? row->_Name_SpriteName : std::string();
}

}  // namespace

bool UseUI::HasUseHandler(std::string_view ItemCode) { return UseOf(ItemCode) != Use::None; }

// The evolution item has no use here: its own screen opens if the template is ready, and this
// dialog goes either way. A missing item leaves the button off, and ShowItemCount at the end
// closes the dialog if the entry is missing too.
void UseUI::SetUniqueID(int UniqueID) {
  _UniqueID = UniqueID;
  std::shared_ptr<ItemData> item = MyUtil::GetItemDataWithUniqueID(UniqueID);
  if (item && item->_ItemCode == kEvolutionCode) {
    if (ScreenCheck::TemplateReady(kEvolutionPath, kWho))
      SimpleScript::MakeObjectWithParent(kEvolutionPath, MyUtil::GetMainUI());
    engine::Destroy(&GetGameObject());
    return;
  }
  if (item) {
    if (ItemIcon* icon = ItemIcon::MakeIn(_ItemPos.Get()))
      icon->SetItemIconWithItemData(MyItemIconType::Sprite, item);
    if (engine::Label* label = _NameLabel.Get()) label->SetText(MyUtil::GetItemName(UniqueID));
  }
  const bool usable = item && HasUseHandler(item->_ItemCode);
  if (engine::Button* button = _UseBtn.Get()) {
    button->SetIsEnabled(usable);
    if (auto* sprite = button->GetComponent<engine::Sprite>())
      sprite->SetAlpha(usable ? 1.0f : kButtonOffAlpha);
  }
  ShowItemCount();
}

// Doubles as the closing check, so after a removal it must run last: with 3 units left it writes
// the count, with no entry left it destroys the dialog.
void UseUI::ShowItemCount() {
  std::shared_ptr<InventoryData> entry = MyUtil::GetInventoryDataWithUniqueID(_UniqueID);
  if (!entry) {
    engine::Destroy(&GetGameObject());
    return;
  }
  if (engine::Label* label = _ItemCountLabel.Get()) label->SetText(engine::Format::N0(entry->_Count));
}

void UseUI::ShowItemInfo() {
  std::shared_ptr<ItemData> item = MyUtil::GetItemDataWithUniqueID(_UniqueID);
  if (item)
    if (engine::Label* label = _InfoLabel.Get()) label->SetText(MyUtil::GetItemInfo(*item));
}

void UseUI::TouchClose() { engine::Destroy(&GetGameObject()); }

// Everything is looked up again at the tap, because an earlier tap may have used up the entry or
// changed the inventory.
void UseUI::UseItem() {
  UserMgr* owner = UserMgr::Singleton.Get();
  std::shared_ptr<ItemData> item = MyUtil::GetItemDataWithUniqueID(_UniqueID);
  if (!owner || !item) return;
  const Item_DbRow* row = TableRegistry::_Item_DB->GetRow(item->_ItemCode);
  const Use use = UseOf(item->_ItemCode);
  // The row is needed for the amount below, so a code listed in the table but absent from the item
  // table also stops here.
  if (!row || use == Use::None) {
    // Nothing would be granted: the unit stays.
    engine::Log::Warning("UseUI: " + item->_ItemCode + " has no use; nothing is used up");
    return;
  }
  // Truncated towards zero, as a pouch of 500.9 pays 500.
  const int amount = static_cast<int>(std::clamp(row->_Etc_Value, -2.0e9f, 2.0e9f));
  // Coins and cash take no inventory place. Tickets are counted in units, so 5 tickets with room
  // for 4 are refused whole. A box needs an empty slot, since its reward is unknown before the
  // draw; it is refused even if the reward could have joined a stack.
  const bool needsRoom = use != Use::Coin && use != Use::Cash;
  const bool noRoom = use == Use::Ticket ? MyUtil::GetInventoryRoom(kTicketCode) < amount
                                         : MyUtil::GetInventoryEmptySlot() <= 0;
  if (needsRoom && noRoom) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "NoInven_01");
    return;
  }
  switch (use) {
    case Use::Coin:
      owner->AddCoin(amount);
      ShowResult("Coin", amount);
      break;
    case Use::Cash:
      owner->AddCash(amount);
      ShowResult("Cash", amount);
      break;
    case Use::Ticket:
      owner->AddItemToInventory(kTicketCode, amount);
      ShowResult(kTicketCode, amount);
      break;
    case Use::BoxA: OpenItemBoxTypeA(item->_ItemCode); break;
    case Use::BoxAA:
      // A whole number from 0 to 29, plus 1, in hundredths: the point runs from 0.01 to 0.30, and
      // a roll of 14 gives 0.15.
      OpenItemBoxTypeAA(item->_ItemCode,
                        static_cast<float>(engine::Random::RangeInclusive(0, 29) + 1) * 0.01f);
      break;
    case Use::BoxB: OpenItemBoxtTypeB(item->_ItemCode); break;
    case Use::None: break;
  }
  SimpleScript::MakeObjectWithParent(ETCMenuUI::kFlashPath, MyUtil::GetMainUI());
  // The unit goes after the grant, so its own slot does not count as room: the last box of a stack
  // in a full inventory is still refused. The save waits until both changes are made; saving
  // between them would store the reward together with the unit that paid for it.
  owner->RemoveItem(_UniqueID, 1);
  MyInventoryUI* screen = MyInventoryUI::Shown();
  if (screen) screen->ReloadItemList();
  owner->SaveUserData();
  if (screen) screen->StartSort("Current");
  // This may destroy the dialog, so nothing after it reads a member.
  ShowItemCount();
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound(kUseSound);
}

// The kind is either the literal "Cash" or "Coin" or an item code, and the popup has a separate
// setter for each case. If the popup cannot be made the grant still stands; only the display is
// skipped.
void UseUI::ShowResult(std::string_view kind, int count) {
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(GetItemUI::kPath, MyUtil::GetMainUI());
  GetItemUI* popup = made ? made->GetComponent<GetItemUI>() : nullptr;
  if (!popup) return;
  if (kind == "Cash" || kind == "Coin") {
    popup->SetCashAndCoin(kind, count);
  } else {
    popup->SetItemCode(kind, count);
  }
}

void UseUI::ShowResult(std::shared_ptr<ItemData> item) {
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(GetItemUI::kPath, MyUtil::GetMainUI());
  if (auto* popup = made ? made->GetComponent<GetItemUI>() : nullptr) popup->SetItemData(std::move(item));
}

void UseUI::ShowResult(std::shared_ptr<ItemData> item, int count) {
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(GetItemUI::kPath, MyUtil::GetMainUI());
  if (auto* popup = made ? made->GetComponent<GetItemUI>() : nullptr)
    popup->SetItemData(std::move(item), count);
}

// Measures what went in instead of trusting the requested count. Returns 0, with no popup, when
// the item cannot be made, the count is below 1 or the inventory takes nothing.
int UseUI::GiveDrawn(std::string_view code, int count, float point, bool counted) {
  UserMgr* owner = UserMgr::Singleton.Get();
  std::shared_ptr<ItemData> item = MyUtil::MakeNewItemData(code, point);
  if (!owner || !item || count < 1) return 0;
  const bool equipment = IsEquipment(item->_ItemType);
  // Must be read before the add. With 95 units before and 99 after, a draw of 10 gives 4: the log
  // notes the shortfall and the popup can show 4.
  const int before = MyUtil::GetItemCountFromInventory(code);
  std::shared_ptr<ItemData> added = owner->AddItemToInventory(item, count);
  if (!added) return 0;
  // Equipment goes in one piece; a full stack takes only what fits.
  const int given = equipment ? 1 : MyUtil::GetItemCountFromInventory(code) - before;
  if (given < count)
    engine::Log::Warning("UseUI: " + std::string(code) + " drew " + std::to_string(count) + ", " +
                         std::to_string(given) + " went in");
  // Counted draws show the number that went in; the others show the item alone.
  if (given > 0) counted ? ShowResult(added, given) : ShowResult(added);
  return given;
}

bool UseUI::OpenItemBoxTypeA(std::string_view ItemCode) {
  return OpenItemBoxTypeAA(ItemCode, MyUtil::GetMakeItemNormalRange());
}

bool UseUI::OpenItemBoxTypeAA(std::string_view ItemCode, float Range) {
  const std::vector<std::string> drawn = MyUtil::RunMyGacha(GroupOf(ItemCode), 1);
  return !drawn.empty() && GiveDrawn(drawn[0], 1, Range, false) > 0;
}

// Rewards of this type carry their count in brackets. "Item_X(5)" splits at the bracket into the
// code "Item_X" and the text "5)", which becomes "5" once the closing bracket is erased and is
// then turned into the count.
bool UseUI::OpenItemBoxtTypeB(std::string_view ItemCode) {
  const std::vector<std::string> drawn = MyUtil::RunMyGacha(GroupOf(ItemCode), 1);
  if (drawn.empty()) return false;
  const std::string& reward = drawn[0];
  const std::size_t open = reward.find('(');
  if (open == std::string::npos) {
    engine::Log::Warning("UseUI: box reward \"" + reward + "\" has no count; nothing given");
    return false;
  }
  std::string range = reward.substr(open + 1);
  std::erase(range, ')');
  return GiveDrawn(reward.substr(0, open), SimpleScript::RangeConvertToInt(range),
                   MyUtil::GetMakeItemNormalRange(), true) > 0;
}

// Takes the gacha group itself, so there is no item row to look up.
bool UseUI::OpenItemBoxtTypeC(std::string_view GachaCode) {
  const std::vector<std::string> drawn = MyUtil::RunMyGacha(GachaCode, 1);
  if (drawn.empty()) return false;
  return GiveDrawn(drawn[0], 1, MyUtil::GetMakeItemNormalRange(), false) > 0;
}

// Builds the dialog and fills the references the methods use. Name and count stay blank until
// SetUniqueID runs, and the info text until its button is touched.
void UseUI::RegisterTemplates() {
  engine::Resources::Register(std::string(MyInventoryUI::kUsePath), [] {
    engine::GameObject& root = TemplateParts::Screen("UseUI", kPanelDepth);
    auto& dialog = root.AddComponent<UseUI>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {520, 440}).GetGameObject();
    engine::GameObject& pos = engine::GameObject::Create("ItemPos", &ui);
    pos.GetTransform().SetLocalPosition({0, 120, 0});
    dialog._ItemPos = &pos;
    dialog._NameLabel = &TemplateParts::Text(ui, "Name", "", 2, {0, 50}, {420, 36});
    TemplateParts::Text(ui, "HaveCaption", MyUtil::GetLocalizeTextWithKey("Sell_Have_01"), 2, {-80, 10},
                        {160, 30});
    dialog._ItemCountLabel = &TemplateParts::Text(ui, "Count", "", 2, {60, 10}, {120, 30});
    dialog._InfoLabel = &TemplateParts::Text(ui, "Info", "", 2, {0, -50}, {460, 60});
    engine::Button& use = TemplateParts::CaptionButton(ui, "UseBtn", "Use_Btn_01", 3, {-120, -160});
    use.onClick.Add(&dialog, &UseUI::UseItem);
    dialog._UseBtn = &use;
    TemplateParts::CaptionButton(ui, "InfoBtn", "Use_Info_01", 3, {120, -160})
        .onClick.Add(&dialog, &UseUI::ShowItemInfo);
    TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 3, {200, 180})
        .onClick.Add(&dialog, &UseUI::TouchClose);
    return &root;
  });
}

}  // namespace qv
