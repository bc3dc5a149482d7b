/*
 * Drives the blacksmith's workshop through its buttons and checks each result on the screen, in
 * the live user record and in the stored one. The tests share a pattern: reach the lobby as a new
 * player, put the needed items and money into the record, save, and only then enter the workshop.
 * Reach waits out the scene changes between town and workshop, while UserDataStore::Load shows
 * what was really saved. Outcomes left to chance are read from the screen first, and the later
 * checks follow them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/UserDataStore.h"
#include "core/UserMgr.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Localization.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Label.h"
#include "items/CheckMakeItem.h"
#include "items/ItemData.h"
#include "items/MyItemType.h"
#include "tables/Config_Db.h"
#include "tables/Item_Db.h"
#include "tables/TableRegistry.h"
#include "tests/game/GameFixture.h"

namespace {

// From the lobby's blacksmith button into the workshop and back to the town.
class BlackSmithRunTest : public gametest::GameTest {
 protected:
  static std::string SceneName() { return engine::SceneManager::GetActiveScene().Name(); }
  static std::string Music() {
    // An empty name stands for no manager, no source, a stopped player or no clip, so a comparison
    // with a track name fails cleanly in all these cases.
    if (!qv::MyAudioMgr::instance || !qv::MyAudioMgr::instance->_AudioSource) return "";
    const engine::AudioSource& player = *qv::MyAudioMgr::instance->_AudioSource;
    return player.IsPlaying() && player.Clip() ? player.Clip()->name : "";
  }
  // Waits for the user manager as well as the scene name, since the tests read the record right
  // afterwards; the two extra frames let the new scene run before a button is pressed.
  bool Reach(const std::string& scene) {
    if (!WaitUntil([&] { return SceneName() == scene && qv::UserMgr::Singleton; })) return false;
    RunFrames(2);
    return true;
  }
  // Whether one of the numbered lines "Key_01" ... is on screen in full.
  bool SaysOneOf(const std::string& key, int count) {
    for (int n = 1; n <= count; ++n) {
      // Numbers below ten get a leading zero: with count 3 the keys end in 01, 02 and 03.
      const std::string line = engine::Localization::Get(key + (n < 10 ? "0" : "") + std::to_string(n));
      // A key without text is skipped, so that an empty string cannot pass for a spoken line.
      if (!line.empty() && OnScreen(line)) return true;
    }
    return false;
  }
  // Gives the text of the lobby's crafting badge, or an empty string when the badge is missing,
  // switched off or without a label. A hidden badge therefore compares equal to "".
  static std::string Badge() {
    qv::CheckMakeItem* check = qv::CheckMakeItem::Singleton.Get();
    if (check == nullptr || !check->_MakeItemAlert || !check->_MakeItemAlert->ActiveSelf()) return "";
    auto* label = check->_MakeItemAlert->GetComponentInChildren<engine::Label>();
    return label ? label->Text() : "";
  }
};

// Follows one visit from town to workshop and back: the cleared recipe must be replaced and saved
// on entry, and must still be the same one after the return.
TEST_F(BlackSmithRunTest, TheWorkshopOpensWithItsMusicAndRecipeAndItsTalkersSpeak) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(StartAsGuest());
  ASSERT_TRUE(Reach("LobbyScene"));
  ASSERT_TRUE(NameNewPlayer("Robin"));
  qv::QVUserData& record = qv::UserMgr::Singleton->_QVUserData;
  // A recipe that a workshop visit must replace, and stones for the lobby badge.
  record._MyBlackSmith._MakeItemData.Clear();
  // These two stones are the 2.0 in the badge's percentage further down.
  qv::UserMgr::Singleton->AddItemToInventory("Item_000020", 2);
  qv::UserMgr::Singleton->SaveUserData();

  ASSERT_TRUE(Press("Blacksmith"));
  ASSERT_TRUE(Reach("BlackSmithScene"));
  EXPECT_EQ(Music(), "BlackSmith_01");
  // A copy, not a reference, so that the check after the return to town compares against the
  // recipe as it was on entry.
  const qv::MakeItemData recipe = qv::UserMgr::Singleton->_QVUserData._MyBlackSmith._MakeItemData;
  EXPECT_FALSE(recipe._ResultItemCode.empty());
  // Nothing in the test saves after entering, so a match here shows that the visit itself stored
  // the new recipe.
  EXPECT_EQ(qv::UserDataStore::Load().record._MyBlackSmith._MakeItemData._ResultItemCode,
            recipe._ResultItemCode);
  EXPECT_TRUE(OnScreen("3,000")) << Screen();

  ASSERT_TRUE(Press("Smith"));
  Wait(4);
  EXPECT_TRUE(SaysOneOf("BlackSmith_Touch_Talk_", 3)) << Screen();
  ASSERT_TRUE(Press("Pot"));
  Wait(4);
  EXPECT_TRUE(SaysOneOf("Pot_Touch_Talk_", 9)) << Screen();
  // By now the smith was touched eleven seconds ago (4 + 4 + 3), and his line must have gone.
  Wait(3);
  EXPECT_FALSE(SaysOneOf("BlackSmith_Touch_Talk_", 3)) << Screen();

  // Back in the town the badge tells how far the stones cover the recipe.
  ASSERT_TRUE(Press("Town"));
  ASSERT_TRUE(Reach("LobbyScene"));
  Wait(0.5);
  // Adding 0.5 before the cast rounds to the nearest whole percent. If _MaxBP were 30, 2 / 30
  // gives 6.67, then 7.17, which is cut to 7.
  const int percent = static_cast<int>(2.0 / recipe._MaxBP * 100.0 + 0.5);
  EXPECT_EQ(Badge(), std::to_string(percent) + "%");
  // The badge shows only for a while; after ten more seconds it must be off again, although stones
  // and recipe have not changed.
  Wait(10);
  EXPECT_EQ(Badge(), "");
  EXPECT_EQ(qv::UserMgr::Singleton->_QVUserData._MyBlackSmith._MakeItemData._ResultItemCode,
            recipe._ResultItemCode);
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

// Crafting once and ten times, equipping, the stamina refill and the recipe reset through the
// stand-in advertisement, all kept over a restart.
TEST_F(BlackSmithRunTest, ACraftTenCraftsARefillAndANewRecipeSurviveARestart) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(StartAsGuest());
  ASSERT_TRUE(Reach("LobbyScene"));
  ASSERT_TRUE(NameNewPlayer("Robin"));
  qv::UserMgr::Singleton->AddItemToInventory("Item_000020", 100);
  qv::UserMgr::Singleton->AddCoin(100000);
  qv::UserMgr::Singleton->SaveUserData();
  ASSERT_TRUE(Press("Blacksmith"));
  ASSERT_TRUE(Reach("BlackSmithScene"));
  // Points into the live record and serves until RestartGame; after the restart the record is
  // fetched anew from the singleton.
  qv::QVUserData* record = &qv::UserMgr::Singleton->_QVUserData;
  const auto held = [&](const char* code) { return qv::MyUtil::GetItemCountFromInventory(code); };

  ASSERT_TRUE(Press("Crafting"));
  Wait(4);
  EXPECT_TRUE(SaysOneOf("BlackSmithText_", 4)) << Screen();
  // Copied before crafting, to be compared with the code of the piece that comes out.
  const std::string first = record->_MyBlackSmith._MakeItemData._ResultItemCode;
  const std::size_t entries = record->_Inventory.size();
  ASSERT_TRUE(Press("MakeBtn"));
  ASSERT_TRUE(Press("Equip now", 5)) << Screen();
  // The crafted piece is a new entry at the end of the inventory, which is why back() finds it
  // below.
  EXPECT_EQ(record->_Inventory.size(), entries + 1);
  const int made = record->_Inventory.back()->_UniqueId;
  EXPECT_EQ(record->_Inventory.back()->_ItemData->_ItemCode, first);
  EXPECT_TRUE(qv::MyUtil::CheckEquipItem(made));
  EXPECT_EQ(engine::Prefs::GetInt("FirstMake"), 1);

  ASSERT_TRUE(Press("Crafting"));
  // Counted after the single craft, so that a lower number later can only come from the automatic
  // run.
  const int stones = held("Item_000020");
  ASSERT_TRUE(Press("AutoMakeBtn"));
  ASSERT_TRUE(Press("Done"));
  Wait(11);
  // The run may finish or stop early, so either message passes, and the next check asks only that
  // some stones were spent.
  EXPECT_TRUE(OnScreen("All ten crafts are done!") || OnScreen("The crafting stopped early.")) << Screen();
  EXPECT_LT(held("Item_000020"), stones);
  ASSERT_TRUE(Press("Continue"));

  // Out of stamina: the refill through an advertisement.
  ASSERT_TRUE(Press("Close"));
  // Set while the crafting dialog is closed, so that opening it again meets an exhausted smith and
  // offers the refill.
  record->_MyBlackSmith._Stamina = 0;
  ASSERT_TRUE(Press("Crafting"));
  ASSERT_TRUE(Press("Refill stamina"));
  ASSERT_TRUE(Press("Watch ad"));
  ASSERT_TRUE(WaitUntil([&] { return OnScreen("The smith's stamina is refilled!"); })) << Screen();
  const int full = qv::MyUtil::GetBlackSmithStamina();
  EXPECT_EQ(record->_MyBlackSmith._Stamina, full);
  ASSERT_TRUE(Press("OK"));

  // A new recipe for another advertisement.
  ASSERT_TRUE(Press("New recipe"));
  ASSERT_TRUE(Press("Done"));
  ASSERT_TRUE(WaitUntil([&] { return OnScreen("A new recipe!"); })) << Screen();
  // Recipe and inventory size are copied out before the restart; the values read back later are
  // held against these.
  const qv::MakeItemData recipe = record->_MyBlackSmith._MakeItemData;
  const std::size_t kept = record->_Inventory.size();

  RestartGame();
  ASSERT_TRUE(StartAsGuest());
  ASSERT_TRUE(Reach("LobbyScene"));
  const qv::QVUserData& again = qv::UserMgr::Singleton->_QVUserData;
  EXPECT_EQ(again._Inventory.size(), kept);
  EXPECT_EQ(again._MyBlackSmith._Stamina, full);
  EXPECT_EQ(again._MyBlackSmith._MakeItemData._ResultItemCode, recipe._ResultItemCode);
  EXPECT_EQ(again._MyBlackSmith._MakeItemData._Cost, recipe._Cost);
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

// A piece enchanted with stones and a catalyst, then re-rolled for cash; both outcomes saved.
TEST_F(BlackSmithRunTest, APieceIsEnchantedAndRevaluedAndBothAreSaved) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(StartAsGuest());
  ASSERT_TRUE(Reach("LobbyScene"));
  ASSERT_TRUE(NameNewPlayer("Robin"));
  qv::UserMgr& owner = *qv::UserMgr::Singleton;
  // The id, not the position or item code, identifies this piece through the overwriting,
  // enchanting and re-rolling that follow.
  const int id = owner.GetUniqueIDAddItemToInventory(qv::MyUtil::MakeNewItemData("Weapon_000009", 0.5f), 1);
  // Four steps made already: the fifth's chance leaves room for a catalyst.
  qv::MyUtil::OverwriteInventoryItem(
      id, qv::MyUtil::OverwriteEquipmentEnchant(*qv::MyUtil::GetItemDataWithUniqueID(id), 4));
  owner.AddItemToInventory("Item_000031", 30);
  owner.AddItemToInventory("Item_000040", 2);
  owner.AddCoin(50000);
  // The player holds 100 cash besides these 5,000, hence the 5,100 from which the re-roll's cost
  // is taken below.
  owner.AddCash(5000);
  owner.SaveUserData();
  ASSERT_TRUE(Press("Blacksmith"));
  ASSERT_TRUE(Reach("BlackSmithScene"));
  // Reads the store afresh at each call, so it shows the last save and not the live record. The
  // result is null when the id is not stored, so it is asserted once before being dereferenced.
  const auto saved = [&] {
    for (const auto& entry : qv::UserDataStore::Load().record._Inventory)
      if (entry->_UniqueId == id) return entry->_ItemData;
    return std::shared_ptr<qv::ItemData>();
  };

  ASSERT_TRUE(Press("Enchant"));
  ASSERT_TRUE(Press("Weapon_000009"));
  ASSERT_TRUE(Press("Select"));
  ASSERT_TRUE(Press("Catalyst +"));
  const std::int64_t coins = qv::UserMgr::Singleton->_QVUserData._Coin;
  ASSERT_TRUE(Press("Enchant it"));
  Wait(2);
  // Success is a matter of chance. The outcome on screen decides which enchant count is expected,
  // 5 or 4, and which button closes the result; one of the two catalysts is gone either way.
  const bool enchanted = OnScreen("Enchanted!");
  EXPECT_TRUE(enchanted || OnScreen("The enchantment failed...")) << Screen();
  EXPECT_EQ(qv::MyUtil::GetItemCountFromInventory("Item_000040"), 1);
  EXPECT_LT(qv::UserDataStore::Load().record._Coin, coins);
  ASSERT_TRUE(saved());
  EXPECT_EQ(saved()->_EnchantCount, enchanted ? 5 : 4);
  ASSERT_TRUE(Press(enchanted ? "DoneBtn" : "CloseBtn"));

  ASSERT_TRUE(Press("Revalue"));
  ASSERT_TRUE(Press("Weapon_000009"));
  ASSERT_TRUE(Press("Select"));
  // Taken from the store after the enchantment and before the re-roll, so a different value
  // afterwards is the re-roll's doing.
  const int atk = saved()->_PassiveData._ATK;
  ASSERT_TRUE(Press("Re-roll"));
  Wait(2.5);
  const qv::QVUserData stored = qv::UserDataStore::Load().record;
  EXPECT_EQ(stored._Cash, 5100 - qv::MyUtil::GetConfigDB()->_Revalue_Cost);
  EXPECT_NE(saved()->_PassiveData._ATK, atk);
  // Re-rolling changes the values of the piece but must keep its enchantment steps.
  EXPECT_EQ(saved()->_EnchantCount, enchanted ? 5 : 4);
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

// A well-enchanted weapon evolved for its materials, then the leftover essence exchanged; both
// saved at once.
TEST_F(BlackSmithRunTest, AWeaponEvolvesAndTheMaterialsAreExchangedBothSaved) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(ReachLobbyAsNewPlayer("Robin"));
  qv::UserMgr& owner = *qv::UserMgr::Singleton;
  const int id = owner.GetUniqueIDAddItemToInventory(qv::MyUtil::MakeNewItemData("Weapon_000002", 0.5f), 1);
  // Brings the weapon to the four enchantments that the dialog asks for.
  qv::MyUtil::OverwriteInventoryItem(
      id, qv::MyUtil::OverwriteEquipmentEnchant(*qv::MyUtil::GetItemDataWithUniqueID(id), 4));
  owner.AddItemToInventory("Item_000060", 5);
  // Five go into the evolution, and the other ten are left for the exchange.
  owner.AddItemToInventory("Item_000061", 5 + 10);
  owner.AddItemToInventory("Item_000048", 3);
  owner.AddCoin(50000);
  owner.SaveUserData();
  ASSERT_TRUE(Press("Blacksmith"));
  ASSERT_TRUE(Reach("BlackSmithScene"));
  // Takes the record as a parameter, so it can count in a loaded copy. It adds up the counts of
  // all matching entries and gives 0 when there is none.
  const auto held = [](const qv::QVUserData& record, const std::string& code) {
    int count = 0;
    for (const auto& entry : record._Inventory)
      if (entry->_ItemData->_ItemCode == code) count += entry->_Count;
    return count;
  };

  ASSERT_TRUE(Press("Evolution"));
  ASSERT_TRUE(Press("Evolution needs"));
  EXPECT_TRUE(OnScreen("Needs 4 enchantments")) << Screen();
  ASSERT_TRUE(Press("Weapon_000002"));
  ASSERT_TRUE(Press("Select"));
  EXPECT_TRUE(OnScreen("(5/5)")) << Screen();
  EXPECT_TRUE(OnScreen("20,000")) << Screen();
  const std::int64_t coins = owner._QVUserData._Coin;
  ASSERT_TRUE(Press("Evolve it"));
  Wait(7.5);
  EXPECT_TRUE(OnScreen("Evolved!")) << Screen();
  qv::QVUserData stored = qv::UserDataStore::Load().record;
  EXPECT_EQ(stored._Coin, coins - 20000);
  EXPECT_EQ(held(stored, "Item_000060"), 0);
  EXPECT_EQ(held(stored, "Item_000061"), 10);
  bool evolved = false;
  for (const auto& entry : stored._Inventory) {
    // The old weapon must be gone under its id: the evolved one is a separate entry, at level 2
    // and with its enchantments back at zero.
    EXPECT_NE(entry->_UniqueId, id);
    evolved = evolved || (entry->_ItemData->_Level == 2 && entry->_ItemData->_EnchantCount == 0);
  }
  EXPECT_TRUE(evolved);
  ASSERT_TRUE(Press("See the result"));
  ASSERT_TRUE(Press("Close"));
  ASSERT_TRUE(Press("DoneBtn"));

  ASSERT_TRUE(Press("Exchange"));
  ASSERT_TRUE(Press("Item_000061"));
  const std::vector<int> cost = qv::MyUtil::GetConfigDB()->_Change_Evol_Item_Cost;
  // The four entries are read by position: essence given, essence received, the third material
  // given, and coins. The size is asserted first because the checks below index up to 3.
  ASSERT_EQ(cost.size(), 4u);
  ASSERT_TRUE(Press("Exchange them"));
  EXPECT_TRUE(OnScreen("Exchanged!")) << Screen();
  stored = qv::UserDataStore::Load().record;
  EXPECT_EQ(held(stored, "Item_000061"), 10 - cost[0]);
  EXPECT_EQ(held(stored, "Item_000060"), cost[1]);
  EXPECT_EQ(held(stored, "Item_000048"), 3 - cost[2]);
  // Both payments count from the same starting sum: 20,000 for the evolution, then the exchange's
  // own price.
  EXPECT_EQ(stored._Coin, coins - 20000 - cost[3]);
  ASSERT_TRUE(Press("Close"));
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

// Two crystals of one level synthesised into a new one, then a crystal fitted into a piece's
// slot; both saved at once.
TEST_F(BlackSmithRunTest, CrystalsAreSynthesisedAndOneIsFittedBothSaved) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(ReachLobbyAsNewPlayer("Robin"));
  qv::UserMgr& owner = *qv::UserMgr::Singleton;
  const int id = owner.GetUniqueIDAddItemToInventory(qv::MyUtil::MakeNewItemData("Weapon_000015", 0.5f), 1);
  owner.AddItemToInventory("Crystal_010101", 1);
  owner.AddItemToInventory("Crystal_010201", 1);
  owner.AddItemToInventory("Crystal_010303", 1);
  owner.AddCoin(100000);
  owner.SaveUserData();
  ASSERT_TRUE(Press("Blacksmith"));
  ASSERT_TRUE(Reach("BlackSmithScene"));
  // Counts crystals of every kind, so the checks below hold whichever crystal the synthesis
  // yields.
  const auto crystals = [](const qv::QVUserData& record) {
    int count = 0;
    for (const auto& entry : record._Inventory)
      if (entry->_ItemData->_ItemType == qv::MyItemType::Crystal) count += entry->_Count;
    return count;
  };

  ASSERT_TRUE(Press("Synthesis"));
  ASSERT_TRUE(Press("Crystal_010101"));
  ASSERT_TRUE(Press("Place"));
  ASSERT_TRUE(Press("Crystal_010201"));
  ASSERT_TRUE(Press("Place"));
  const std::int64_t coins = owner._QVUserData._Coin;
  ASSERT_TRUE(Press("Synthesise"));
  qv::QVUserData stored = qv::UserDataStore::Load().record;
  // Three crystals were given; two go in and one comes out, so 3 - 2 + 1 = 2 remain.
  EXPECT_EQ(crystals(stored), 2);
  // The fee comes from the item table's row for the first crystal placed.
  EXPECT_EQ(stored._Coin, coins - qv::TableRegistry::_Item_DB->GetRow("Crystal_010101")->_MergePrice);
  ASSERT_TRUE(Press("Again", 5));
  ASSERT_TRUE(Press("Close"));

  ASSERT_TRUE(Press("Reforge"));
  ASSERT_TRUE(Press("Weapon_000015"));
  ASSERT_TRUE(Press("Select"));
  ASSERT_TRUE(Press("Slot 2"));
  ASSERT_TRUE(Press("Crystal_010303"));
  ASSERT_TRUE(Press("Fit it"));
  EXPECT_TRUE(OnScreen("Reforged!")) << Screen();
  stored = qv::UserDataStore::Load().record;
  // The fitted crystal leaves the inventory, taking the count from 2 to 1.
  EXPECT_EQ(crystals(stored), 1);
  for (const auto& entry : stored._Inventory) {
    if (entry->_UniqueId == id) {
      // The slots are counted from zero here, so the button "Slot 2" fills index 1.
      EXPECT_EQ(entry->_ItemData->_AdditivePassive.at(1)._ItemCode, "Crystal_010303");
    }
  }
  ASSERT_TRUE(Press("OK"));
  ASSERT_TRUE(Press("Close"));
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

// The same run as `qv --headless --script tests/scripts/blacksmith.txt`.
TEST_F(BlackSmithRunTest, TheScriptedWorkshopRunPlaysThrough) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(PlayScript("blacksmith.txt"));
  EXPECT_EQ(SceneName(), "LobbyScene");
  // The script has to have brought the player into the workshop, and the recipe from there must
  // have reached the store.
  EXPECT_FALSE(qv::UserDataStore::Load().record._MyBlackSmith._MakeItemData._ResultItemCode.empty());
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

}  // namespace
