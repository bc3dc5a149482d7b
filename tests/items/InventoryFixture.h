/*
 * Puts the inventory screen into the record owner's scene and gives tests short ways to fill the
 * record, dress a hero and read what the screen shows. A main UI lookup is registered before the
 * root exists and answers with it once SetUp has made it. Stock and Wear write straight into the
 * record and not through the screen, so a test that opens the screen calls them first and then
 * reads slots, action buttons and alerts back through the helpers.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/AlertUI.h"
#include "core/ETCMenuUI.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRoot.h"
#include "items/BookSlot.h"
#include "items/EquipItemData.h"
#include "items/GetItemUI.h"
#include "items/ItemDetailInfo.h"
#include "items/ItemIcon.h"
#include "items/ItemInfoUI.h"
#include "items/MyInventoryUI.h"
#include "tests/core/OwnerFixture.h"

namespace itemstest {

using qv::MyInventoryUI;
using qv::MyUtil;

// The inventory screen and its sell dialog over a record owner, under a UI root that the
// screens find as the scene's.
class InventoryScreenTest : public coretest::OwnerTest {
 protected:
  // Static because the lookup lambda captures nothing and still has to reach the root of the
  // running test.
  static inline engine::Ref<engine::GameObject> uiRoot;

  void BeforeStart() override {
    qv::ItemIcon::RegisterTemplates();
    qv::ItemDetailInfo::RegisterTemplates();
    qv::ItemInfoUI::RegisterTemplates();
    qv::BookSlot::RegisterTemplates();
    qv::GetItemUI::RegisterTemplates();
    qv::ETCMenuUI::RegisterTemplates();
    qv::AlertUI::RegisterTemplates();
    MyInventoryUI::RegisterTemplates();
    MyUtil::RegisterMainUI(MyUtil::MainUIOwner::LobbyMainUI, []() -> std::optional<engine::GameObject*> {
      if (!uiRoot) return std::nullopt;
      return uiRoot.Get();
    });
  }
  // The root of the owner's scene, made once that scene is loaded.
  void SetUp() override {
    OwnerTest::SetUp();
    uiRoot = &engine::UiRoot::Create("UI Root").GetGameObject();
  }
  void TearDown() override {
    // Released before the base tears down, so a lookup made from then on gets nullopt.
    uiRoot.Reset();
    OwnerTest::TearDown();
  }

  // Appends a new entry on each call, so two calls with one code give two slots and not a larger
  // stack. The entry is shared with the record, so a test can read or change its count later.
  std::shared_ptr<qv::InventoryData> Stock(const std::string& code, int count = 1, float point = 0.5f) {
    auto entry = std::make_shared<qv::InventoryData>();
    entry->_ItemData = MyUtil::MakeNewItemData(code, point);
    entry->_Count = count;
    entry->_UniqueId = nextId_++;
    Record()._Inventory.push_back(entry);
    return entry;
  }
  qv::CharData& Hero() {
    if (Record()._CharList.empty()) AddChar(1, 40);
    return *Record()._CharList[0];
  }
  // Adds to the first hero's equip list only; the stats are not reloaded here. The id must be
  // stocked already, since the item type is read from it.
  void Wear(int uniqueId) {
    auto equip = std::make_shared<qv::EquipItemData>();
    equip->_ItemType = MyUtil::GetItemDataWithUniqueID(uniqueId)->_ItemType;
    equip->_UniqueId = uniqueId;
    Hero()._Equip_Item.push_back(equip);
  }
  MyInventoryUI& Open() {
    engine::GameObject* made = qv::SimpleScript::MakeObjectWithParent(MyInventoryUI::kPath, uiRoot.Get());
    RunFrames(1);
    return *made->GetComponent<MyInventoryUI>();
  }
  // Codes of the shown slots in order, a dimmed one marked with "~".
  static std::vector<std::string> Order(const MyInventoryUI& screen) {
    std::vector<std::string> codes;
    for (engine::GameObject* slot : screen.LiveSlots()) {
      qv::ItemIcon* icon = MyInventoryUI::IconOf(*slot);
      codes.push_back((icon->_HalfHideOn ? "~" : "") + icon->GetItemCode());
    }
    return codes;
  }
  static engine::GameObject* SlotOf(const MyInventoryUI& screen, int uniqueId) {
    for (engine::GameObject* slot : screen.LiveSlots())
      if (MyInventoryUI::IconOf(*slot)->_UniqueID == uniqueId) return slot;
    return nullptr;
  }
  // A button that is shown but disabled counts as off, so tests that need it hidden read
  // ActiveSelf themselves.
  static bool ActionOn(const MyInventoryUI& screen, int index) {
    const engine::GameObject* action = screen._ActionBtn[static_cast<std::size_t>(index)].Get();
    return action->ActiveSelf() && action->GetComponent<engine::Button>()->IsEnabled();
  }
  // Whether an alert with the key's text is open or waiting its turn under the root.
  bool Alerted(const std::string& key) {
    for (qv::AlertUI* alert : uiRoot->GetComponentsInChildren<qv::AlertUI>(true))
      if (alert->_TextLabel->Text() == MyUtil::GetLocalizeTextWithKey(key)) return true;
    return false;
  }
  int nextId_ = 700;
};

}  // namespace itemstest
