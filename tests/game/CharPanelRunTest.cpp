#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/UserDataStore.h"
#include "core/UserMgr.h"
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
  ASSERT_TRUE(Press("Start as guest"));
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
