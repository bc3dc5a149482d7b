/*
 * Drives the item browser as a tester would, by stepping through item numbers and types and
 * mailing items to the owner. The fixture builds a UI root, creates the browser under it and runs
 * one frame so that it is ready. The tests then set the type and number directly, send named
 * objects as button presses, and read the labels, the log or the owner's message list.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/AlertUI.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "dev/TestGetItemUI.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRoot.h"
#include "items/ItemIcon.h"
#include "items/ItemInfoUI.h"
#include "meta/MessageData.h"
#include "tables/Config_Db.h"
#include "tests/core/OwnerFixture.h"

namespace {

using qv::TestGetItemUI;

class ItemBrowserTest : public coretest::OwnerTest {
 protected:
  void BeforeStart() override {
    qv::AlertUI::RegisterTemplates();
    qv::ItemIcon::RegisterTemplates();
    qv::ItemInfoUI::RegisterTemplates();
    TestGetItemUI::RegisterTemplates();
  }
  void SetUp() override {
    OwnerTest::SetUp();
    // The lookup captures nothing and reads the static uiRoot, so it does not depend on a fixture
    // object. It gives no value once the root is gone.
    qv::MyUtil::RegisterMainUI(qv::MyUtil::MainUIOwner::LobbyMainUI,
                               []() -> std::optional<engine::GameObject*> {
                                 if (!uiRoot) return std::nullopt;
                                 return uiRoot.Get();
                               });
    uiRoot = &engine::UiRoot::Create("UI Root").GetGameObject();
    engine::GameObject* made = qv::SimpleScript::MakeObjectWithParent(TestGetItemUI::kPath, uiRoot.Get());
    ASSERT_NE(made, nullptr);
    browser_ = made->GetComponent<TestGetItemUI>();
    RunFrames(1);
  }
  void TearDown() override {
    // Cleared before the base TearDown, so a lookup made during shutdown finds no UI root.
    uiRoot.Reset();
    OwnerTest::TearDown();
  }
  TestGetItemUI& Browser() { return *browser_; }
  std::string Shown() { return Browser()._CheckItemCode->Text(); }
  // The browser tells its buttons apart by the sender's name, such as UP or DOWN.
  engine::GameObject& Sender(const char* name) { return engine::GameObject::Create(name); }

  static inline engine::Ref<engine::GameObject> uiRoot;

 private:
  TestGetItemUI* browser_ = nullptr;
};

TEST_F(ItemBrowserTest, OpensOnTheFirstWeaponWithItsIconAndName) {
  EXPECT_EQ(Shown(), "Weapon_000001");
  EXPECT_EQ(Browser()._ItemNameLabel->Text(), qv::MyUtil::GetItemName("Weapon_000001"));
  EXPECT_EQ(Browser()._ItemIconTarget->GetTransform().ChildCount(), 1);
}

TEST_F(ItemBrowserTest, DownFromOneWaitsAFrameTestsZeroAndStopsAtOne) {
  // The weapons have a row 0; the other items start at 1.
  Browser()._CurrentTypeCode = 3;
  // Number 0 is tried first and looked up a frame later. Type 3 has no row 0, so the failed lookup
  // is logged and the number goes back to 1.
  Browser().ChangeNum(&Sender("DOWN"));
  EXPECT_EQ(Browser()._CurrentNum, 0);
  EXPECT_FALSE(Logs().Contains("Item_000000"));
  RunFrames(1);
  EXPECT_EQ(Browser()._CurrentNum, 1);
  EXPECT_EQ(Shown(), "Item_000001");
  EXPECT_TRUE(Logs().Contains("Item_000000"));
}

TEST_F(ItemBrowserTest, UpFindsTheNextRowAndTheCrystalTypeStartsAt010101) {
  Browser().ChangeNum(&Sender("UP"));
  EXPECT_EQ(Shown(), "Weapon_000002");
  Browser()._CurrentTypeCode = 3;
  Browser().ChangeItemType();
  // The number 10101 is padded to six digits, giving 010101 in the code.
  EXPECT_EQ(Browser()._CurrentNum, 10101);
  EXPECT_EQ(Shown(), "Crystal_010101");
}

TEST_F(ItemBrowserTest, MakeManyMailsAHundredOfAnItemButNoEquipmentOrCrystals) {
  auto& mail = Record()._MessageList;
  // The browser is still on weapons here, so nothing may be mailed.
  Browser()._CurrentNum = 3;
  Browser().MakeManyItem();
  EXPECT_TRUE(mail.empty());
  Browser()._CurrentTypeCode = 3;
  Browser()._CurrentNum = 20;
  Browser().MakeManyItem();
  // This stops the test if mails are missing, since the first two are indexed below.
  ASSERT_EQ(mail.size(), 100u);
  for (const auto& message : mail) {
    EXPECT_EQ(message->_ItemData->_ItemCode, "Item_000020");
    EXPECT_EQ(message->_Count, 1);
  }
  // Each mail has its own item data, so changing one item cannot alter the others.
  EXPECT_NE(mail[0]->_ItemData, mail[1]->_ItemData);
  Browser().MakeItem();
  EXPECT_EQ(mail.size(), 101u);
  // An item made singly carries the highest buff count the configuration allows.
  EXPECT_EQ(mail.back()->_ItemData->_BuffPoint, qv::MyUtil::GetConfigDB()->_MaxBuffCount);
}

}  // namespace
