/*
 * Sells a chosen number of units from one inventory entry for coins. SetUniqueID loads the entry's
 * count and price, the plus, minus and maximum buttons move _SellCount, and ShowInfo redraws the
 * count and the total after each change. Holding plus or minus runs Repeat, which steps the count
 * until the release stops it, while SpeedUp shortens the wait between steps through _Speed.
 * SellItem looks the entry up afresh, then removes the units, pays, saves and closes the dialog.
 */
#include "items/SellUI.h"

#include <algorithm>
#include <string>

#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "items/InventoryData.h"
#include "items/ItemIcon.h"
#include "items/MyInventoryUI.h"
#include "meta/MyQuestCode.h"
#include "tables/Item_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {
constexpr int kPanelDepth = 500;

engine::Label* LabelAt(engine::GameObject* parent, std::string_view path) {
  engine::Transform* child = parent ? parent->GetTransform().Find(path) : nullptr;
  return child ? child->GetGameObject().GetComponent<engine::Label>() : nullptr;
}
}  // namespace

void SellUI::SetUniqueID(int UniqueID) {
  _UniqueID = UniqueID;
  _ItemData = MyUtil::GetItemDataWithUniqueID(UniqueID);
  _SellCount = 1;
  std::shared_ptr<InventoryData> entry = MyUtil::GetInventoryDataWithUniqueID(UniqueID);
  // Without an entry the maximum is 0 while _SellCount stays at 1; SellItem settles that case.
  _MaxItemCount = entry ? entry->_Count : 0;
  if (engine::Label* label = _MaxItemCountLabel.Get()) label->SetText(engine::Format::N0(_MaxItemCount));
  engine::GameObject* panel = _SellItemSlot.Get();
  if (panel && _ItemData) {
    engine::Transform* slot = panel->GetTransform().Find("Slot");
    if (ItemIcon* icon = ItemIcon::MakeIn(slot ? &slot->GetGameObject() : nullptr))
      icon->SetItemIconWithItemData(MyItemIconType::Sprite, _ItemData);
    if (engine::Label* name = LabelAt(panel, "Name")) name->SetText(MyUtil::GetItemName(*_ItemData));
  }
  const Item_DbRow* row = _ItemData ? TableRegistry::_Item_DB->GetRow(_ItemData->_ItemCode) : nullptr;
  _ItemPrice = row ? row->_SellPrice : 0;
  ShowInfo();
}

void SellUI::ShowInfo() {
  for (const engine::Ref<engine::Label>& ref : _SellItemCountLabel)
    if (engine::Label* label = ref.Get()) label->SetText(engine::Format::N0(_SellCount));
  // Widened before multiplying: 2,000,000 coins times 1,500 units is 3,000,000,000, past the
  // 32-bit limit of 2,147,483,647.
  if (engine::Label* label = _GetCoinLabel.Get())
    label->SetText(engine::Format::N0(static_cast<std::int64_t>(_ItemPrice) * _SellCount));
}

// The cap comes first and the floor second: with a maximum of 5, a count of 5 becomes 6 and falls
// back to 5; with a maximum of 0, the cap gives 0 and the floor lifts it to 1.
void SellUI::PlusCount() {
  _SellCount = std::min(_SellCount + 1, _MaxItemCount);
  _SellCount = std::max(_SellCount, 1);
  ShowInfo();
}

void SellUI::MinusCount() {
  _SellCount = std::max(_SellCount - 1, 1);
  ShowInfo();
}

// A press of 0.3 s ends before kHoldDelay, so its click steps once; after 1 s Repeat has already
// stepped and the click adds nothing.
void SellUI::TapPlus() {
  if (heldSteps_ == 0) PlusCount();
}

void SellUI::TapMinus() {
  if (heldSteps_ == 0) MinusCount();
}

void SellUI::BtnPress(engine::GameObject* button) {
  if (!button) return;
  // Ends any hold still running, so a plus and a minus routine can't pull the count at once.
  StopHolds();
  heldSteps_ = 0;
  if (button->Name() == "PlusBtn") {
    StartRoutine("Plus", Repeat(true));
  } else if (button->Name() == "MaxBtn") {
    _SellCount = std::max(_MaxItemCount, 1);
    ShowInfo();
  } else {
    StartRoutine("Minus", Repeat(false));
  }
}

void SellUI::BtnRelease(engine::GameObject*) { StopHolds(); }

void SellUI::StopHolds() {
  // Left running, SpeedUp would set kFastSpeed in the middle of the next hold.
  StopRoutine("SpeedUp");
  _Speed = kStartSpeed;
  StopRoutine("Plus");
  StopRoutine("Minus");
}

// The first wait tells a hold from a tap. Steps then come every 0.08 s, and about 2.5 s after the
// press (0.5 + 2.0) SpeedUp brings that down to 0.01 s. The loop has no exit of its own: StopHolds
// ends it.
engine::Routine SellUI::Repeat(bool plus) {
  co_await engine::WaitSeconds(kHoldDelay);
  StartRoutine("SpeedUp", SpeedUp());
  while (true) {
    ++heldSteps_;
    plus ? PlusCount() : MinusCount();
    co_await engine::WaitSeconds(_Speed);
  }
}

engine::Routine SellUI::SpeedUp() {
  co_await engine::WaitSeconds(kSpeedUpAfter);
  _Speed = kFastSpeed;
}

void SellUI::SellItem() {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (!owner) return;
  // Only what the entry still holds is sold and paid: another dialog may have sold some.
  std::shared_ptr<InventoryData> entry = MyUtil::GetInventoryDataWithUniqueID(_UniqueID);
  const std::int32_t count = entry ? std::min(_SellCount, entry->_Count) : 0;
  if (count < 1) {
    engine::Log::Warning("SellUI: entry " + std::to_string(_UniqueID) + " holds nothing to sell");
    engine::Destroy(&GetGameObject());
    return;
  }
  // Asked before the removal, because afterwards the entry may be gone.
  const bool worn = MyUtil::CheckEquipItem(_UniqueID);
  owner->RemoveItem(_UniqueID, count);
  // A sold piece came off its hero.
  if (worn) MyUtil::ReloadCharStat();
  // The total is worked out in 64 bits and capped at INT32_MAX, since the coins are handed over as
  // 32 bits.
  owner->AddCoin(static_cast<std::int32_t>(
      std::min<std::int64_t>(static_cast<std::int64_t>(_ItemPrice) * count, INT32_MAX)));
  // Quest progress counts units, not sales: selling 3 reports three times.
  for (std::int32_t i = 0; i < count; ++i) MyUtil::CheckQuestCode(MyQuestCode::Item_Sell_01);
  if (engine::GameObject* root = MyUtil::GetMainUI())
    for (MyInventoryUI* screen : root->GetComponentsInChildren<MyInventoryUI>()) screen->ReloadItemInfo();
  // Comes after the removal, the coins and the quest calls, so one save covers them all.
  owner->SaveUserData();
  engine::Destroy(&GetGameObject());
  MyUtil::ShowAlertWithLocalizeKey("Sell_Done");
}

void SellUI::TouchClose() { engine::Destroy(&GetGameObject()); }

void SellUI::RegisterTemplates() {
  engine::Resources::Register(std::string(MyInventoryUI::kSellPath), [] {
    engine::GameObject& root = TemplateParts::Screen("SellUI", kPanelDepth);
    auto& sell = root.AddComponent<SellUI>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {520, 480}).GetGameObject();
    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("Sell_Title_01"), 2, {0, 200}, {400, 40});
    engine::GameObject& item = engine::GameObject::Create("Item", &ui);
    item.GetTransform().SetLocalPosition({0, 110, 0});
    engine::GameObject::Create("Slot", &item);
    TemplateParts::Text(item, "Name", "", 2, {0, -60}, {400, 36});
    sell._SellItemSlot = &item;
    TemplateParts::Text(ui, "HaveCaption", MyUtil::GetLocalizeTextWithKey("Sell_Have_01"), 2, {-80, 20},
                        {160, 30});
    sell._MaxItemCountLabel = &TemplateParts::Text(ui, "Have", "", 2, {60, 20}, {120, 30});
    sell._SellItemCountLabel[0] = &TemplateParts::Text(ui, "Count", "", 2, {0, -40}, {120, 40});
    TemplateParts::Text(ui, "CoinCaption", MyUtil::GetLocalizeTextWithKey("Sell_Get_01"), 2, {-80, -100},
                        {160, 30});
    sell._GetCoinLabel = &TemplateParts::Text(ui, "Coin", "", 2, {60, -100}, {160, 30});

    // BtnPress tells the buttons apart by object name and takes any name but "PlusBtn" and
    // "MaxBtn" as minus, so the names passed here matter.
    auto holdButton = [&](std::string name, std::string_view caption, engine::Vector2 at,
                          void (SellUI::*tap)()) {
      engine::Button& button = TemplateParts::CaptionButton(ui, name, caption, 3, at);
      engine::GameObject* self = &button.GetGameObject();
      button.onPress.Add(&sell, &SellUI::BtnPress, self);
      button.onRelease.Add(&sell, &SellUI::BtnRelease, self);
      if (tap) button.onClick.Add(&sell, tap);
    };
    holdButton("MinusBtn", "Sell_Minus_01", {-170, -40}, &SellUI::TapMinus);
    holdButton("PlusBtn", "Sell_Plus_01", {170, -40}, &SellUI::TapPlus);
    // No tap handler: the press itself already sets the maximum.
    holdButton("MaxBtn", "Sell_Max_01", {170, -160}, nullptr);
    engine::Button& go = TemplateParts::CaptionButton(ui, "SellBtn", "Sell_Btn_01", 3, {-60, -160});
    go.onClick.Add(&sell, &SellUI::SellItem);
    sell._SellItemCountLabel[1] = &TemplateParts::Text(ui, "SellCount", "", 2, {-60, -120}, {120, 24});
    TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 3, {0, -220})
        .onClick.Add(&sell, &SellUI::TouchClose);
    return &root;
  });
}

}  // namespace qv
