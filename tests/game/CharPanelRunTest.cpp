#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/UserDataStore.h"
#include "core/UserMgr.h"
#include "online/LobbyCharMgr.h"
#include "shops/CharData.h"
#include "shops/CharEvolUI.h"
#include "shops/MyCharUI.h"
#include "tests/game/GameFixture.h"

namespace {

// The hero panel from the lobby: level, stats and play time shown, a weapon put on through the
// picker, and a capped hero evolved with a stone used from the inventory.
class CharPanelRunTest : public gametest::GameTest {
 protected:
  static qv::QVUserData& Record() { return qv::UserMgr::Singleton->_QVUserData; }
  static qv::CharData& Hero() {
    return *Record()._CharList.at(static_cast<std::size_t>(Record()._CurrentCharIndex));
  }
};

TEST_F(CharPanelRunTest, ThePanelEquipsAWeaponAndAStoneEvolvesTheCappedHero) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(StartAsGuest());
  ASSERT_TRUE(ReachLobby());
  ASSERT_TRUE(NameNewPlayer("Robin"));

  ASSERT_TRUE(Press("Heroes"));
  Wait(0.5);
  EXPECT_TRUE(OnScreen("Robin")) << Screen();
  EXPECT_TRUE(OnScreen("Power")) << Screen();
  EXPECT_TRUE(OnScreen("(0/")) << Screen();
  ASSERT_TRUE(Press("Level table"));
  EXPECT_TRUE(OnScreen("Lv.1")) << Screen();
  ASSERT_TRUE(Press("UI Root/MainUI/MyCharUI(Clone)/LevelUpInfo/UI/CloseBtn")) << Screen();
  ASSERT_TRUE(Press("Weapon"));
  ASSERT_TRUE(Press("Rusty Dagger"));
  ASSERT_TRUE(Press("Equip"));
  EXPECT_EQ(Hero()._Equip_Item.size(), 1u);
  // A skin bought for coins, then worn.
  Record()._Coin = 50000;
  ASSERT_TRUE(Press("Skin"));
  ASSERT_TRUE(Press("Buy 30,000")) << Screen();
  ASSERT_TRUE(Press("Done"));
  ASSERT_TRUE(Press("OK"));
  EXPECT_EQ(Record()._Coin, 20000);
  ASSERT_TRUE(Press("Wear"));
  EXPECT_EQ(Hero().GetCharCode(), "Char_01_1");
  EXPECT_FALSE(Pressable("Wear"));
  ASSERT_TRUE(Press("Close"));
  Wait(0.2);
  EXPECT_FALSE(Pressable("Weapon"));
  EXPECT_EQ(qv::UserDataStore::Load().record._CharList.at(0)->_Equip_Item.size(), 1u) << "saved on closing";

  // A hero at its cap with one stone and the coins for it.
  Hero()._Level = Hero()._MaxLv;
  const int cap = Hero()._MaxLv;
  qv::UserMgr::Singleton->AddItemToInventory("Item_000049", 1);
  Record()._Coin = 100000;
  ASSERT_TRUE(Press("Inventory"));
  ASSERT_TRUE(Press("Evolution Stone x1"));
  ASSERT_TRUE(Press("Use"));
  ASSERT_TRUE(Press("Evolve"));
  EXPECT_EQ(Hero()._MaxLv, cap + 1);
  Wait(qv::CharEvolUI::kEffectSeconds + 0.5);
  EXPECT_FALSE(Pressable("Evolution Stone x1"));
  ASSERT_TRUE(Press("Close"));
  ASSERT_TRUE(Press("Close"));
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

// The hero shop from the panel: a hero bought for cash, then made the active one.
TEST_F(CharPanelRunTest, TheHeroShopBuysAHeroAndMakesItActive) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(StartAsGuest());
  ASSERT_TRUE(ReachLobby());
  ASSERT_TRUE(NameNewPlayer("Robin"));
  Record()._Cash = 1000;
  ASSERT_TRUE(Press("Heroes"));
  ASSERT_TRUE(Press("Hero shop"));
  EXPECT_FALSE(Pressable("Weapon")) << "the panel closed";
  ASSERT_TRUE(Press("Buy 300")) << Screen();
  ASSERT_TRUE(Press("OK"));
  EXPECT_EQ(Record()._Cash, 700);
  ASSERT_EQ(Record()._CharList.size(), 2u);
  EXPECT_EQ(Record()._CurrentCharIndex, 0);
  ASSERT_TRUE(Press("Choose"));
  EXPECT_EQ(Hero()._CharBaseCode, "Char_02");
  Wait(0.1);
  // The town's figure follows the active hero.
  ASSERT_NE(qv::LobbyCharMgr::Find(), nullptr);
  ASSERT_TRUE(qv::LobbyCharMgr::Find()->_Char);
  EXPECT_EQ(qv::LobbyCharMgr::Find()->_Char->Name(), "Char_02_0(Clone)");
  ASSERT_TRUE(Press("UI Root/MainUI/CharShopUI(Clone)/UI/Scroll/Grid/Char_04/InfoBtn"));
  EXPECT_TRUE(OnScreen("Not owned")) << Screen();
  ASSERT_TRUE(Press("UI Root/MainUI/CharShopUI(Clone)/InfoUI/UI/UI/CloseBtn"));
  ASSERT_TRUE(Press("UI Root/MainUI/CharShopUI(Clone)/UI/CloseBtn"));
  EXPECT_EQ(qv::UserDataStore::Load().record._CurrentCharIndex, 1);
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

// The same run as `qv --headless --script tests/scripts/heroes.txt`.
TEST_F(CharPanelRunTest, TheScriptedHeroPanelRunPlaysThrough) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(PlayScript("heroes.txt"));
  ASSERT_TRUE(qv::UserMgr::Singleton);
  EXPECT_EQ(Hero()._Equip_Item.size(), 1u);
  EXPECT_FALSE(Pressable("Weapon"));
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

}  // namespace
