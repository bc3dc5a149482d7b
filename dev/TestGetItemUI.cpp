/*
 * Builds the item browser and runs its searches through the item table. _CurrentTypeCode and
 * _CurrentNum form the code under test; the type and number buttons start routines that move them
 * until HasRow finds a row, and ShowItem then redraws the icon and name. The info and mail buttons
 * make their items anew from the same code and the slider's roll. Build wires the widgets into the
 * component's references, which the methods test before use.
 */
#include "dev/TestGetItemUI.h"

#include <cstdio>

#include "core/AlertType.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "items/ItemData.h"
#include "items/ItemIcon.h"
#include "items/ItemInfoUI.h"
#include "items/MyItemIconType.h"
#include "items/MyItemType.h"
#include "tables/Config_Db.h"
#include "tables/Item_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 350;
constexpr std::string_view kMailedNote = "TEST_아이템을 우편함에 넣었다.";

engine::GameObject* Build() {
  engine::GameObject& root = TemplateParts::Screen("TestGetItemUI", kPanelDepth);
  TestGetItemUI& ui = root.AddComponent<TestGetItemUI>();
  TemplateParts::Backdrop(root, 0);
  ui._CheckItemCode = &TemplateParts::Text(root, "CheckItemCode", "", 2, {0, 260}, {560, 60});
  engine::GameObject& icon = engine::GameObject::Create("ItemIconTarget", &root);
  icon.GetTransform().SetLocalPosition({0, 160, 0});
  ui._ItemIconTarget = &icon;
  ui._ItemNameLabel = &TemplateParts::Text(root, "ItemNameLabel", "", 2, {0, 70}, {560, 60});

  engine::Sprite& bar = TemplateParts::Picture(root, "RangeValue", "Slider_01", 2, {400, 30});
  bar.GetTransform().SetLocalPosition({0, 10, 0});
  bar.GetGameObject().AddComponent<engine::HitArea>();
  engine::Slider& slider = bar.GetGameObject().AddComponent<engine::Slider>();
  // Starts at the full roll, the value RollValue also falls back on without a slider.
  slider.SetValue(1.0f);
  ui._RangeValue = &slider;

  const auto button = [&](std::string name, std::string_view caption, engine::Vector2 at) -> engine::Button& {
    return TemplateParts::CaptionButton(root, std::move(name), caption, 2, at);
  };
  button("TypeBtn", "Dev_ItemType_01", {-330, -80}).onClick.Add(&ui, &TestGetItemUI::ChangeItemType);
  engine::Button& down = button("DOWN", "Dev_ItemDown_01", {-110, -80});
  down.onClick.Add(&ui, &TestGetItemUI::ChangeNum, &down.GetGameObject());
  // ChangeNum compares the sender's name with "UP", so this name decides the search direction.
  engine::Button& up = button("UP", "Dev_ItemUp_01", {110, -80});
  up.onClick.Add(&ui, &TestGetItemUI::ChangeNum, &up.GetGameObject());
  button("InfoBtn", "Dev_ItemInfo_01", {330, -80}).onClick.Add(&ui, &TestGetItemUI::ShowItemInfo);
  button("MakeBtn", "Dev_MakeItem_01", {-220, -180}).onClick.Add(&ui, &TestGetItemUI::MakeItem);
  button("MakeManyBtn", "Dev_MakeManyItem_01", {0, -180}).onClick.Add(&ui, &TestGetItemUI::MakeManyItem);
  button("CloseBtn", "Dev_CloseBrowser_01", {220, -180}).onClick.Add(&ui, &TestGetItemUI::DestroyUI);
  return &root;
}

}  // namespace

// Pads with zeros: type 4 and number 10101 give Crystal_010101. A type index outside the list
// leaves the part before the underscore empty.
std::string TestGetItemUI::CodeUnderTest() const {
  const std::size_t type = static_cast<std::size_t>(_CurrentTypeCode);
  char number[16];
  std::snprintf(number, sizeof number, "%06d", _CurrentNum);
  return (type < _ItemType.size() ? _ItemType[type] : std::string()) + "_" + number;
}

void TestGetItemUI::Start() { ShowItem(); }

bool TestGetItemUI::HasRow() const {
  return TableRegistry::_Item_DB && TableRegistry::_Item_DB->GetRow(CodeUnderTest()) != nullptr;
}

void TestGetItemUI::ShowCode() {
  if (engine::Label* label = _CheckItemCode.Get()) label->SetText(CodeUnderTest());
}

// The old icon goes first, so a code without a row shows no icon; the name label is set either
// way. The roll is read here, so moving the slider alone does not redraw the icon.
void TestGetItemUI::ShowItem() {
  engine::GameObject* target = _ItemIconTarget.Get();
  if (target) engine::DestroyChildren(target);
  ShowCode();
  const std::string code = CodeUnderTest();
  if (target && HasRow()) {
    if (engine::GameObject* made = SimpleScript::MakeObjectWithParent(ItemIcon::kPath, target))
      if (auto* icon = made->GetComponent<ItemIcon>())
        icon->SetItemIconWithItemData(MyItemIconType::Sprite, MyUtil::MakeNewItemData(code, RollValue()));
  }
  if (engine::Label* name = _ItemNameLabel.Get()) name->SetText(MyUtil::GetItemName(code));
}

void TestGetItemUI::ChangeItemType() {
  // Ends a type search still under way, so that two of them do not step the number together.
  StopRoutine("CheckType");
  StartRoutine("CheckType", CheckType());
}

void TestGetItemUI::ChangeNum(engine::GameObject* sender) {
  StopRoutine("CheckStart");
  StartRoutine("CheckStart", CheckStart(sender != nullptr && sender->Name() == "UP"));
}

// Moves to the next type, wrapping from index 4 to 0 with the five listed types, and searches
// upwards for its first row.
engine::Routine TestGetItemUI::CheckType() {
  _CurrentTypeCode += 1;
  _CurrentNum = 1;
  if (_CurrentTypeCode >= static_cast<std::int32_t>(_ItemType.size())) _CurrentTypeCode = 0;
  const bool crystal =
      _ItemType.empty() ? false : _ItemType[static_cast<std::size_t>(_CurrentTypeCode)] == "Crystal";
  if (crystal) _CurrentNum = kFirstCrystalNum;
  while (true) {
    // Gives the frame back at each multiple of ten, so a long gap in the codes does not hold up
    // the game.
    if (_CurrentNum % 10 == 0) co_await engine::NextFrame();
    ShowCode();
    if (HasRow()) {
      ShowItem();
      co_return;
    }
    _CurrentNum += 1;
    // Crystal codes start at 10101, so their search wraps to that number, not to 1.
    if (_CurrentNum >= kLastNum && crystal) _CurrentNum = kFirstCrystalNum;
  }
}

// Steps off the current number first, or the search would find the shown item again. Going up from
// 3 with the next row at 5, it tries 4, then 5, and stops.
engine::Routine TestGetItemUI::CheckStart(bool up) {
  _CurrentNum += up ? 1 : -1;
  while (true) {
    if (_CurrentNum % 50 == 0) co_await engine::NextFrame();
    ShowCode();
    if (HasRow()) {
      ShowItem();
      co_return;
    }
    if (up) {
      _CurrentNum += 1;
      if (_CurrentNum >= kLastNum) _CurrentNum = 1;
    } else {
      _CurrentNum -= 1;
      // The downward search does not wrap: on reaching 1 here it shows that code, row or not, and
      // ends.
      if (_CurrentNum <= 1) {
        _CurrentNum = 1;
        ShowItem();
        co_return;
      }
    }
  }
}

float TestGetItemUI::RollValue() const {
  const engine::Slider* slider = _RangeValue.Get();
  return slider ? slider->Value() : 1.0f;
}

// Asks for an item at each call rather than keeping one. Null passes through when the code makes
// no item, and the methods that mail test for it; without a config row the buff points are 0.
std::shared_ptr<ItemData> TestGetItemUI::FreshItem() const {
  std::shared_ptr<ItemData> item = MyUtil::MakeNewItemData(CodeUnderTest(), RollValue());
  if (item) {
    const Config_DbRow* config = MyUtil::GetConfigDB();
    item->_BuffPoint = config ? config->_MaxBuffCount : 0;
  }
  return item;
}

void TestGetItemUI::ShowItemInfo() {
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(ItemInfoUI::kPath, MyUtil::GetMainUI());
  if (made == nullptr) return;
  if (auto* info = made->GetComponent<ItemInfoUI>()) info->SetItemData(FreshItem());
}

void TestGetItemUI::MakeItem() {
  UserMgr* owner = UserMgr::Singleton.Get();
  std::shared_ptr<ItemData> item = FreshItem();
  if (owner == nullptr || !item) {
    engine::Log::Error("TestGetItemUI.MakeItem: no record owner or no item " + CodeUnderTest());
    return;
  }
  owner->AddItemToMessage(item, 1);
  MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, kMailedNote);
}

// Refuses equipment and crystals by the type of the code, then sends kManyItems messages of one
// item each. If an item cannot be made the loop ends without the note, and the earlier ones are
// not taken back.
void TestGetItemUI::MakeManyItem() {
  switch (MyUtil::GetItemTypeWithItemCode(CodeUnderTest())) {
    case MyItemType::Weapon:
    case MyItemType::Shield:
    case MyItemType::Accessori:
    case MyItemType::Crystal: return;
    default: break;
  }
  UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr) {
    engine::Log::Error("TestGetItemUI.MakeManyItem: no record owner");
    return;
  }
  for (int i = 0; i < kManyItems; ++i) {
    std::shared_ptr<ItemData> item = FreshItem();
    if (!item) return;
    owner->AddItemToMessage(item, 1);
  }
  MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, kMailedNote);
}

// The component sits on the root object, so this removes the whole browser.
void TestGetItemUI::DestroyUI() { engine::Destroy(&GetGameObject()); }

void TestGetItemUI::RegisterTemplates() { engine::Resources::Register(std::string(kPath), Build); }

}  // namespace qv
