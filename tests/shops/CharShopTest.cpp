/*
 * Works through the hero shop with one active hero, one owned hero and three not owned, and checks
 * the slot buttons, buying, switching, the detail view and the portrait viewer. Slots are found by
 * hero code, and their handlers are called directly, so the tests also reach handlers whose button
 * is hidden. Purchases and switches change the shared record and save it, and the slots must then
 * show the new state.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/MyUtil.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "shops/CharData.h"
#include "shops/CharPassiveUI.h"
#include "shops/CharShopUI.h"
#include "shops/CharShopUISlot.h"
#include "stages/IllustUI.h"
#include "tests/shops/CharFixture.h"

namespace {

using qv::CharShopUI;
using qv::CharShopUISlot;

// "Char_01" active and "Char_03" owned, with the shipped prices (Char_02 300 cash, Char_05 not sold).
class CharShopTest : public shopstest::CharTest {
 protected:
  void BeforeStart() override {
    CharTest::BeforeStart();
    CharShopUI::RegisterTemplates();
    qv::IllustUI::RegisterTemplates();
  }
  void SetUp() override {
    CharTest::SetUp();
    // Comes first because it empties the list: Char_01 becomes entry 0 and active, and Char_03 is
    // added behind it as entry 1.
    OnlyChar(7, 40);
    qv::MyUtil::AddNewChar("Char_03");
    Record()._CharList[1]->_Level = 12;
    Record()._CharList[1]->_Skin = {"Char_03_0", "Char_03_1"};
    // The second skin is chosen so that a slot that ignores the current skin and shows Char_03_0
    // is caught.
    Record()._CharList[1]->_CurrentSkinIndex = 1;
    Record()._Cash = 1000;
  }
  CharShopUI* OpenShop() {
    CharShopUI* shop = OpenScreen<CharShopUI>(CharShopUI::kPath);
    RunFrames(1);
    return shop;
  }
  // Joins the names of all the visible buttons of a slot. Two at once would read like "EquipBuy"
  // and none would read as an empty text, so a comparison with a single name also proves that the
  // other buttons are hidden.
  static std::map<std::string, std::string> Marks(CharShopUI& shop) {
    std::map<std::string, std::string> marks;
    for (CharShopUISlot* slot : shop.GetGameObject().GetComponentsInChildren<CharShopUISlot>()) {
      std::string shown;
      for (const auto* button : {&slot->_EquipBtn, &slot->_BuyBtn, &slot->_InUseBtn, &slot->_NoBuyBtn})
        if ((*button)->ActiveSelf()) shown += (*button)->Name();
      marks[slot->GetGameObject().Name()] = shown;
    }
    return marks;
  }
  // The slot objects carry the hero code as their name. The code must be in the grid, because the
  // result is dereferenced unchecked.
  static CharShopUISlot& Slot(CharShopUI& shop, const std::string& code) {
    return *shop.GetGameObject()
                .GetTransform()
                .Find("UI/Scroll/Grid/" + code)
                ->GetGameObject()
                .GetComponent<CharShopUISlot>();
  }
};

TEST_F(CharShopTest, SlotsMarkTheActiveOwnedBuyableAndUnsoldCharacters) {
  CharShopUI* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(Marks(*shop), (std::map<std::string, std::string>{{"Char_01", "InUse"},
                                                              {"Char_02", "Buy"},
                                                              {"Char_03", "Equip"},
                                                              {"Char_04", "Buy"},
                                                              {"Char_05", "NoBuy"}}));
  CharShopUISlot& owned = Slot(*shop, "Char_03");
  EXPECT_EQ(owned._LvLabel->Text(), "Lv. 12");
  // An owned hero is drawn in the current skin, index 1 here; a hero not owned is drawn in skin 0,
  // as the check on Char_02 below shows.
  EXPECT_EQ(owned.GetGameObject()
                .GetTransform()
                .Find("Char/Char")
                ->GetGameObject()
                .GetComponent<engine::Sprite>()
                ->SpriteName(),
            "Char_03_1");
  CharShopUISlot& sold = Slot(*shop, "Char_02");
  EXPECT_EQ(sold._Cost, 300);
  EXPECT_EQ(sold._LvLabel->Text(), "Lv. 1");
  EXPECT_EQ(sold.GetGameObject()
                .GetTransform()
                .Find("Char/Char")
                ->GetGameObject()
                .GetComponent<engine::Sprite>()
                ->SpriteName(),
            "Char_02_0");
}

TEST_F(CharShopTest, BuyingAddsALevelOneHeroThatIsNotMadeActiveAndSaves) {
  CharShopUI* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  Slot(*shop, "Char_02").TouchBuyBtn();
  RunFrames(1);
  // 1,000 - 300 leaves 700.
  EXPECT_EQ(Record()._Cash, 700);
  ASSERT_EQ(Record()._CharList.size(), 3u);
  EXPECT_EQ(Record()._CharList[2]->_CharBaseCode, "Char_02");
  EXPECT_EQ(Record()._CharList[2]->_Level, 1);
  // The new hero goes to the end of the list, so the active index still points to Char_01.
  EXPECT_EQ(Record()._CurrentCharIndex, 0);
  EXPECT_EQ(Marks(*shop)["Char_02"], "Equip");
  EXPECT_EQ(Slot(*shop, "Char_02")._LvLabel->Text(), "Lv. 1");
  EXPECT_EQ(Saved()._CharList.size(), 3u);
  EXPECT_EQ(Alerts().back(), qv::MyUtil::GetLocalizeTextWithKey("NewChar_01"));
  // A second touch of the same slot buys nothing more, whatever the button shows.
  Slot(*shop, "Char_02").TouchBuyBtn();
  // Char_05 is not for sale and shows no buy button, so the handler itself has to refuse.
  Slot(*shop, "Char_05").TouchBuyBtn();
  EXPECT_EQ(Record()._CharList.size(), 3u);
  EXPECT_EQ(Record()._Cash, 700);
}

TEST_F(CharShopTest, ShortOfCashOpensThePromptOnly) {
  // One short of the price of 300.
  Record()._Cash = 299;
  CharShopUI* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  Slot(*shop, "Char_02").TouchBuyBtn();
  RunFrames(1);
  EXPECT_EQ(Open<qv::GotoShopUI>().size(), 1u);
  EXPECT_EQ(Record()._CharList.size(), 2u);
  EXPECT_EQ(Record()._Cash, 299);
}

TEST_F(CharShopTest, MakingAnOwnedHeroActiveSwapsTheMarksAndSaves) {
  CharShopUI* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  Slot(*shop, "Char_03").TouchEquipBtn();
  RunFrames(1);
  // The active hero is stored as a position in the list, and Char_03 is entry 1.
  EXPECT_EQ(Record()._CurrentCharIndex, 1);
  EXPECT_EQ(Marks(*shop)["Char_01"], "Equip");
  EXPECT_EQ(Marks(*shop)["Char_03"], "InUse");
  EXPECT_EQ(Saved()._CurrentCharIndex, 1);
}

TEST_F(CharShopTest, TheDetailOfAHeroNotOwnedShowsTheLevelOnePreview) {
  const int cap = qv::MyUtil::GetConfigDB()->_Default_CharMaxLv;
  CharShopUI* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  Slot(*shop, "Char_04").ShowCharInfo();
  RunFrames(1);
  EXPECT_TRUE(shop->_InfoUI->ActiveSelf());
  EXPECT_EQ(shop->_LvLabel->Text(), "Lv.1");
  EXPECT_FALSE(Child(*shop->_InfoUI, "UI/UI/Have")->ActiveSelf());
  EXPECT_TRUE(Child(*shop->_InfoUI, "UI/UI/NoHave")->ActiveSelf());
  auto* sheet = shop->_CharStatUI->GetComponentInChildren<qv::CharPassiveUI>();
  ASSERT_NE(sheet, nullptr);
  // Written without grouping, while the sheet groups thousands as in 1,200, so this holds for a
  // default cap below 1,000.
  EXPECT_EQ(sheet->GetLabel("MaxLv/Value")->Text(), "Lv." + std::to_string(cap));
  EXPECT_EQ(sheet->GetLabel("Lv/Value")->Text(), "Lv. 1");
  EXPECT_EQ(Record()._CharList.size(), 2u) << "the preview stays out of the record";
  // The same detail view is filled again while open, so the level and the two ownership parts must
  // both switch over.
  Slot(*shop, "Char_03").ShowCharInfo();
  EXPECT_EQ(shop->_LvLabel->Text(), "Lv.12");
  EXPECT_TRUE(Child(*shop->_InfoUI, "UI/UI/Have")->ActiveSelf());
}

TEST_F(CharShopTest, ThePortraitOpensTheViewerOnThatHero) {
  CharShopUI* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  // One hero not owned and one owned, so the viewer's mark for missing heroes is seen both on and
  // off.
  for (const auto& [code, owned] : {std::pair{"Char_04", false}, std::pair{"Char_03", true}}) {
    SCOPED_TRACE(code);
    Slot(*shop, code).ShowIllust();
    RunFrames(1);
    engine::GameObject* shown = engine::GameObject::Find("IllustUI(Clone)");
    ASSERT_NE(shown, nullptr);
    auto* viewer = shown->GetComponent<qv::IllustUI>();
    EXPECT_EQ(viewer->_CharCode, code);
    EXPECT_EQ(viewer->_NoHave->ActiveSelf(), !owned);
    // Closed before the next pass, because the lookup goes by name and could otherwise find the
    // viewer of the previous hero.
    viewer->DestroyUI();
    RunFrames(1);
  }
}

}  // namespace
