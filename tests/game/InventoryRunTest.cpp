/*
 * Plays the lobby's inventory from a player's seat and checks each step against both the screen
 * and the player's record. One test presses the buttons itself; the other two run a script and
 * examine what it leaves behind. Item codes identify stacks in the record, while captions with
 * their counts identify them on screen. Two of the tests also restart the game to see that the
 * results were kept. The game must be pointed at this class's own server after every start, since
 * the fixture's start-up sets a different address.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/UserDataStore.h"
#include "core/UserMgr.h"
#include "engine/platform/Localization.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Settings.h"
#include "items/EquipItemData.h"
#include "server/testing/LocalGameServer.h"
#include "shops/CharData.h"
#include "tests/game/GameFixture.h"

namespace {

// The lobby's inventory screen on the player's road: filters, equipping, selling, expanding
// and the equipment book, and what of it survives a restart.
class InventoryRunTest : public gametest::GameTest {
 protected:
  // The order matters: StartGame stores the fixture's server address, so setting this one earlier
  // would be overwritten.
  void StartOnLocalServer() {
    StartGame();
    engine::Settings::Set(engine::Settings::kGameServerUrl, server_.BaseUrl());
  }
  static std::string SceneName() { return engine::SceneManager::GetActiveScene().Name(); }

  static qv::QVUserData& Record() { return qv::UserMgr::Singleton->_QVUserData; }
  // Adds up every stack of the code, and gives 0 when there is none.
  static int Held(const std::string& code) {
    int held = 0;
    for (const auto& entry : Record()._Inventory)
      if (entry->_ItemData->_ItemCode == code) held += entry->_Count;
    return held;
  }
  // Gives the id of the first stack with that code; 0 means not found, so check it before relying
  // on it.
  static std::int32_t IdOf(const std::string& code) {
    for (const auto& entry : Record()._Inventory)
      if (entry->_ItemData->_ItemCode == code) return entry->_UniqueId;
    return 0;
  }
  // Looks at the current character's equipment, not at that of the others.
  static bool Worn(std::int32_t id) {
    for (const auto& equip :
         Record()._CharList.at(static_cast<std::size_t>(Record()._CurrentCharIndex))->_Equip_Item)
      if (equip->_UniqueId == id) return true;
    return false;
  }
  // Separate from the fixture's private server of the same name. As a member of the test object it
  // lives through RestartGame and outlasts TearDown.
  qv::server::LocalGameServer server_;
};

TEST_F(InventoryRunTest, FiltersEquipsSellsExpandsAndKeepsItAcrossARestart) {
  SetLanguage(engine::SystemLanguage::English);
  StartOnLocalServer();
  ASSERT_TRUE(StartAsGuest());
  ASSERT_TRUE(ReachLobby());
  ASSERT_TRUE(NameNewPlayer("Robin"));
  // The unique id picks out this very dagger, so the check after the restart shows that the same
  // piece is still worn.
  const std::int32_t dagger = IdOf("Weapon_000001");
  ASSERT_NE(dagger, 0);
  // Later checks are differences from these starting values, so they hold whatever a new player is
  // given.
  const std::int64_t coins = Record()._Coin;
  const std::int64_t cash = Record()._Cash;
  const int capacity = Record()._CurrentInventorySlotCount;

  ASSERT_TRUE(Press("Inventory"));
  ASSERT_TRUE(WaitUntil([&] { return Pressable("Rusty Dagger"); })) << Screen();
  // The captions carry the stack's count, so a sale changes the text to look for: ten potions less
  // three become "x7" further down.
  for (const char* item :
       {"Rusty Dagger", "Leather Buckler", "Small HP Potion x10", "Enchant Stone x5", "Gold Pouch x2"})
    EXPECT_TRUE(Pressable(item)) << item << "\n" << Screen();
  ASSERT_TRUE(Press("Consumables"));
  EXPECT_TRUE(Pressable("Small HP Potion x10"));
  EXPECT_TRUE(Pressable("Gold Pouch x2"));
  EXPECT_FALSE(Pressable("Enchant Stone x5"));
  EXPECT_FALSE(Pressable("Rusty Dagger"));
  ASSERT_TRUE(Press("Materials"));
  EXPECT_TRUE(Pressable("Enchant Stone x5"));
  EXPECT_FALSE(Pressable("Small HP Potion x10"));
  ASSERT_TRUE(Press("Equipment"));
  EXPECT_TRUE(Pressable("Rusty Dagger"));
  EXPECT_FALSE(Pressable("Gold Pouch x2"));

  // Equipping clears the selection; unequipping keeps it with the equip button back.
  ASSERT_TRUE(Press("Rusty Dagger"));
  EXPECT_TRUE(OnScreen("Dismantle"));
  ASSERT_TRUE(Press("Equip"));
  EXPECT_TRUE(Worn(dagger));
  EXPECT_FALSE(Pressable("Unequip"));
  EXPECT_TRUE(OnScreen("Choose an item")) << Screen();
  ASSERT_TRUE(Press("Rusty Dagger"));
  ASSERT_TRUE(Press("Unequip"));
  EXPECT_FALSE(Worn(dagger));
  EXPECT_TRUE(Pressable("Equip"));
  ASSERT_TRUE(Press("Equip"));
  EXPECT_TRUE(Worn(dagger));

  // Selling the whole stack of stones and three potions, one tap at a time.
  ASSERT_TRUE(Press("All"));
  ASSERT_TRUE(Press("Enchant Stone x5"));
  ASSERT_TRUE(Press("Sell"));
  ASSERT_TRUE(Press("Max"));
  // Five stones bring 150 coins, 30 apiece.
  EXPECT_TRUE(OnScreen("150")) << Screen();
  ASSERT_TRUE(Press("Confirm sale"));
  EXPECT_EQ(Held("Item_000031"), 0);
  EXPECT_EQ(Record()._Coin, coins + 150);
  // Reads the stored record back, apart from the one in memory.
  EXPECT_EQ(qv::UserDataStore::Load().record._Coin, coins + 150) << "a sale saves at once";
  ASSERT_TRUE(Press("OK"));
  EXPECT_FALSE(Pressable("Enchant Stone x5"));
  ASSERT_TRUE(Press("Small HP Potion x10"));
  ASSERT_TRUE(Press("Sell"));
  // The amount starts at one, so two taps make three. Three potions bring 60 coins, and 150 + 60
  // gives the 210 checked below.
  ASSERT_TRUE(Press("+"));
  ASSERT_TRUE(Press("+"));
  ASSERT_TRUE(Press("Confirm sale"));
  ASSERT_TRUE(Press("OK"));
  EXPECT_EQ(Held("Item_000001"), 7);
  EXPECT_EQ(Record()._Coin, coins + 210);

  // Three slots for coins at an even capacity, three more for cash at the odd one.
  ASSERT_TRUE(Press("+3 slots 3,200")) << Screen();
  // The purse must hold at least 3,200 coins at this point, the 210 from the sales included.
  EXPECT_EQ(Record()._CurrentInventorySlotCount, capacity + 3);
  EXPECT_EQ(Record()._Coin, coins + 210 - 3200);
  EXPECT_EQ(qv::UserDataStore::Load().record._CurrentInventorySlotCount, capacity + 3);
  ASSERT_TRUE(Press("+3 slots 20")) << Screen();
  EXPECT_EQ(Record()._CurrentInventorySlotCount, capacity + 6);
  // The second expansion leaves the coins alone and takes 20 cash, for six more slots in all.
  EXPECT_EQ(Record()._Cash, cash - 20);
  EXPECT_TRUE(OnScreen(std::to_string(capacity + 6)));

  // The book: both starting pieces owned.
  ASSERT_TRUE(Press("Equipment book"));
  ASSERT_TRUE(WaitUntil([&] { return !OnScreen("Please wait a moment."); }));
  // Two owned of 55 is 2 / 55 = 0.03636..., shown as 3.64% after rounding.
  EXPECT_TRUE(OnScreen("(2 / 55)")) << Screen();
  EXPECT_TRUE(OnScreen("3.64%"));
  EXPECT_TRUE(Pressable("Rusty Dagger"));
  EXPECT_TRUE(Pressable("???"));
  // The first press closes the book, the second the inventory beneath it.
  ASSERT_TRUE(Press("Close"));
  ASSERT_TRUE(Press("Close"));
  EXPECT_FALSE(Pressable("Equip"));
  // Checked here as well as at the end, because the restart between them tears the engine down and
  // sets it up afresh.
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());

  // Opened again unchanged, then the restart: the worn dagger, the capacity and the wallet stay.
  ASSERT_TRUE(Press("Inventory"));
  EXPECT_TRUE(Pressable("Small HP Potion x7"));
  ASSERT_TRUE(Press("Close"));
  RestartGame();
  // RestartGame ran StartGame again, which put back the fixture's server address.
  engine::Settings::Set(engine::Settings::kGameServerUrl, server_.BaseUrl());
  ASSERT_TRUE(StartAsGuest());
  // NameNewPlayer is not called this time: the name was stored in the first run, so its dialog is
  // not expected.
  ASSERT_TRUE(ReachLobby());
  EXPECT_TRUE(Worn(dagger));
  EXPECT_EQ(Record()._CurrentInventorySlotCount, capacity + 6);
  EXPECT_EQ(Record()._Coin, coins + 210 - 3200);
  EXPECT_EQ(Record()._Cash, cash - 20);
  EXPECT_EQ(Held("Item_000031"), 0);
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

// The same run as `qv --headless --script tests/scripts/inventory.txt`.
TEST_F(InventoryRunTest, TheScriptedInventoryRunPlaysThrough) {
  SetLanguage(engine::SystemLanguage::English);
  StartOnLocalServer();
  ASSERT_TRUE(PlayScript("inventory.txt"));
  EXPECT_TRUE(Worn(IdOf("Weapon_000001")));
  EXPECT_EQ(Held("Item_000031"), 0);
  EXPECT_EQ(Held("Item_000001"), 7);
  // Compares the stored record with the live one, which shows that the script's last changes were
  // saved and not just held in memory.
  const qv::QVUserData stored = qv::UserDataStore::Load().record;
  EXPECT_EQ(stored._CurrentInventorySlotCount, Record()._CurrentInventorySlotCount);
  EXPECT_EQ(stored._Coin, Record()._Coin);
  EXPECT_FALSE(Pressable("Equip"));
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

// Using, merging and dismantling from the inventory, and the results after a restart.
TEST_F(InventoryRunTest, UsesAPouchMergesPotionsAndDismantlesPiecesThatStayGone) {
  SetLanguage(engine::SystemLanguage::English);
  StartOnLocalServer();
  ASSERT_TRUE(PlayScript("items.txt"));
  // Comes to 3850: 3000, plus 1000, less three times 50.
  const std::int64_t coins = 3000 + 1000 - 3 * 50;
  EXPECT_EQ(Record()._Coin, coins);
  EXPECT_EQ(Held("Item_000101"), 1);
  // Ten potions less three merges of three leave one, and the three merges give the three of
  // Item_000002 below.
  EXPECT_EQ(Held("Item_000001"), 1);
  EXPECT_EQ(Held("Item_000002"), 3);
  // Counts are not negative, so a sum of zero means that both pieces are gone.
  EXPECT_EQ(Held("Weapon_000001") + Held("Shield_000001"), 0);
  // Checks that some of each material came, not how much, so a change in the yield does not break
  // the test.
  EXPECT_GT(Held("Item_000021"), 0);
  EXPECT_GT(Held("Item_000022"), 0);
  EXPECT_FALSE(Pressable("Use"));
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
  RestartGame();
  engine::Settings::Set(engine::Settings::kGameServerUrl, server_.BaseUrl());
  ASSERT_TRUE(StartAsGuest());
  ASSERT_TRUE(ReachLobby());
  // The same totals again from the restarted game, which must have loaded them.
  EXPECT_EQ(Record()._Coin, coins);
  EXPECT_EQ(Held("Item_000002"), 3);
  EXPECT_EQ(Held("Weapon_000001") + Held("Shield_000001"), 0);
  EXPECT_GT(Held("Item_000021"), 0);
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

}  // namespace
