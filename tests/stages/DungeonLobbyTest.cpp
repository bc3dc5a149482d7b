/*
 * Plays the tower lobby as a user would: it loads the lobby scene over a prepared record, opens
 * the floor list, and presses the buttons for repair, entry and paid reset. The fixture sets the
 * content numbers and the blocks reached, and the tests change single blocks before OpenList
 * builds a list from them. Results are read from several places, namely the slots, the alert text,
 * the keys held, and the record loaded back from storage. Because a list shows the state it was
 * built from, blocks are changed first and the list is opened afterwards. The last test needs no
 * scene and checks the countdown text alone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/AlertUI.h"
#include "core/DateText.h"
#include "core/UserDataStore.h"
#include "engine/ui/CenterOnChild.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "meta/CurrentKeyUI.h"
#include "stages/DungeonFloorSlot.h"
#include "stages/DungeonFloorUI.h"
#include "stages/DungeonLobbyScene.h"
#include "stages/DungeonUI.h"
#include "stages/MyDungeonData.h"
#include "tables/Config_Db.h"
#include "tests/battle/DirectorFixture.h"
#include "tests/stages/TowerBlocks.h"
#include "tests/tables/ContentTables.h"

namespace qv {
namespace {

constexpr const char* kKey = "Item_000500";

// Every live component of that type in the loaded scene.
template <class T>
std::vector<T*> All() {
  // An object that has been destroyed can still hang in the tree, so such components are left out.
  // OpenList and TakeAlert rely on this to see just the current list or alert.
  std::vector<T*> found;
  for (engine::GameObject* root : engine::SceneManager::GetActiveScene().RootObjects())
    for (T* component : root->GetComponentsInChildren<T>(true))
      if (!component->GetGameObject().IsDestroyed()) found.push_back(component);
  return found;
}

// The tower lobby loaded over a record of `Reach` blocks, ten floors a block and two keys an
// entry, in English.
class DungeonLobby : public DirectorTest {
 protected:
  // The numbers are changed in a copy of the config table, and the blocks are set before the lobby
  // scene loads, so the scene starts on the finished record.
  void SetUp() override {
    DirectorTest::SetUp();
    engine::Localization::SetLanguage(engine::Localization::kEnglish);
    config_ = std::make_unique<TableCopy<Config_Db>>(*TableRegistry::_Config_DB);
    config_->Row(0)._BossDungeonFloor = 10;
    config_->Row(0)._CostDungeonKey = 2;
    Record()._CurrentInventorySlotCount = 40;
    engine::SceneManager::Register(std::string(DungeonUI::kSceneName), DungeonLobbyScene::Build);
    // An empty scene under the name that a successful entry loads, so a test can see the change by
    // the scene's name without building a battle.
    engine::SceneManager::Register("NextMap", [](engine::Scene&) {});
    ReachBlocks(1);
    LoadSceneNow(std::string(DungeonUI::kSceneName));
    RunFrames(2);
  }
  void TearDown() override {
    // The config copy is given up before the base fixture is taken down, the reverse of the order
    // in SetUp.
    config_.reset();
    DirectorTest::TearDown();
  }

  // A new floor list from the lobby's button, started.
  DungeonFloorUI& OpenList() {
    // Old lists go first so that front() can only be the new one. A list or slot pointer from an
    // earlier call must not be used after this.
    for (DungeonFloorUI* old : All<DungeonFloorUI>()) engine::Destroy(&old->GetGameObject());
    DungeonUI::Singleton->ShowDungeonFloorUI();
    RunFrames(2);
    return *All<DungeonFloorUI>().front();
  }
  // Slots come in grid order, so the index equals the block number. Destroyed children are skipped
  // because a list may have rebuilt its rows; ask again after an action instead of keeping the old
  // pointers.
  static std::vector<DungeonFloorSlot*> Slots(DungeonFloorUI& list) {
    std::vector<DungeonFloorSlot*> slots;
    for (engine::Transform* child : list._FloorGrid->GetTransform().Children())
      if (!child->IsDestroyed()) slots.push_back(child->GetGameObject().GetComponent<DungeonFloorSlot>());
    return slots;
  }
  // An unset reference counts as not shown. ActiveSelf is the object's own switch, so a hidden
  // parent does not matter here.
  static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->ActiveSelf(); }
  static bool ChildShown(const engine::Ref<engine::GameObject>& object, const char* name) {
    engine::Transform* child = object ? object->GetTransform().Find(name) : nullptr;
    return child && child->GetGameObject().ActiveSelf();
  }
  // The shown alert's text; the alert is closed, so the next one shows.
  static std::string TakeAlert() {
    // Stays empty when no alert is open, which lets a test prove that nothing was refused by
    // comparing with "".
    std::string text;
    for (AlertUI* alert : All<AlertUI>()) {
      if (alert->_TextLabel) text = alert->_TextLabel->Text();
      engine::Destroy(&alert->GetGameObject());
    }
    return text;
  }
  static std::string Text(const char* key) { return MyUtil::GetLocalizeTextWithKey(key); }

 private:
  std::unique_ptr<TableCopy<Config_Db>> config_;
};

TEST_F(DungeonLobby, TheLobbyShowsThePartyAndEndsAnyTowerLoop) {
  // Left over as if a tower loop were running; loading the lobby again has to put it back to -1.
  MainSceneMgr::_LoopDungeonIndex = 3;
  LoadSceneNow(std::string(DungeonUI::kSceneName));
  RunSeconds(1);
  ASSERT_TRUE(DungeonUI::Singleton);
  EXPECT_EQ(MainSceneMgr::_LoopDungeonIndex, -1);
  EXPECT_EQ(DungeonUI::Singleton->_PlayerGrid->GetTransform().Children().size(), Record()._CharList.size());
  EXPECT_EQ(MyUtil::GetMainUI(), DungeonUI::Singleton->_MainUI.Get());

  // The first call creates the inventory, the second hides it and the third shows the same object
  // again, which is why the pointer is compared at the end.
  DungeonUI::Singleton->ShowMyInventory();
  RunFrames(1);
  engine::GameObject* inventory = DungeonUI::Singleton->_MyInventory.Get();
  ASSERT_NE(inventory, nullptr);
  DungeonUI::Singleton->ShowMyInventory();
  EXPECT_FALSE(inventory->ActiveSelf());
  DungeonUI::Singleton->ShowMyInventory();
  EXPECT_TRUE(inventory->ActiveSelf());
  EXPECT_EQ(DungeonUI::Singleton->_MyInventory.Get(), inventory);
}

TEST_F(DungeonLobby, TheListHoldsEachBlockAndTheLockedNextOneCentredOnTheLowestPlayable) {
  DungeonFloorUI& one = OpenList();
  std::vector<DungeonFloorSlot*> slots = Slots(one);
  // One block reached gives two slots, the block itself and the locked one after it.
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_EQ(slots[0]->_FloorLabel->Text(), "1F ~ 10F");
  EXPECT_EQ(slots[0]->_RefairCostLabel->Text(), "2");
  EXPECT_FALSE(Shown(slots[1]->_Open));
  EXPECT_TRUE(Shown(slots[1]->_TopFloor));
  RunFrames(2);
  EXPECT_EQ(one._FloorGrid->GetGameObject().GetComponent<engine::CenterOnChild>()->CenteredObject(), nullptr);

  ReachBlocks(3);
  // With block 0 used, the lowest playable block is 1, so the list of 3 + 1 slots centres on
  // slots[1].
  BlockAt(0)._Floor = false;
  DungeonFloorUI& three = OpenList();
  RunFrames(2);
  slots = Slots(three);
  ASSERT_EQ(slots.size(), 4u);
  auto* center = three._FloorGrid->GetGameObject().GetComponent<engine::CenterOnChild>();
  EXPECT_EQ(center->CenteredObject(), &slots[1]->GetTransform());
  EXPECT_FALSE(center->Enabled());
}

TEST_F(DungeonLobby, UsedBlocksLookBrokenAndOnlyOrdinaryOnesOfferARepair) {
  // Ten blocks reach index 9, floors 91 to 100, which is the special block. Block 3 is both used
  // and marked evil, block 5 is only marked, and block 9 is only used.
  ReachBlocks(10);
  BlockAt(3)._Floor = false;
  BlockAt(3)._EvilFloor = true;
  BlockAt(9)._Floor = false;
  BlockAt(5)._EvilFloor = true;
  DungeonFloorUI& list = OpenList();
  std::vector<DungeonFloorSlot*> slots = Slots(list);
  ASSERT_EQ(slots.size(), 11u);
  // For a block that is both, the broken look wins and the evil mark is hidden; the marked but
  // playable block 5 keeps its mark.
  EXPECT_TRUE(Shown(slots[3]->_Broken));
  EXPECT_TRUE(ChildShown(slots[3]->_Broken, "Repair"));
  EXPECT_FALSE(Shown(slots[3]->_EvilFloor));
  EXPECT_TRUE(Shown(slots[5]->_EvilFloor));
  EXPECT_TRUE(Shown(slots[9]->_Broken));
  EXPECT_FALSE(ChildShown(slots[9]->_Broken, "Repair"));
  EXPECT_TRUE(ChildShown(slots[9]->_Open, "Special"));
  EXPECT_FALSE(ChildShown(slots[9]->_Open, "Normal"));
  EXPECT_TRUE(Shown(list._EvilFloorUI));
  list.TouchHideEvilUI();
  EXPECT_FALSE(Shown(list._EvilFloorUI));
  EXPECT_FALSE(Shown(slots[0]->_Broken));
}

TEST_F(DungeonLobby, ARepairOpensTheBlockForItsPriceAndRaisesTheNextByOne) {
  ReachBlocks(2);
  BlockAt(1)._Floor = false;
  DungeonFloorUI& list = OpenList();
  // No keys are held yet, so the price of 2 cannot be met and the block must stay used.
  Slots(list)[1]->TouchRepair();
  EXPECT_EQ(TakeAlert(), Text("NoKey_01"));
  EXPECT_FALSE(BlockAt(1)._Floor);

  GiveKeys(5);
  CurrentKeyUI* label = CurrentKeyUI::Singleton.Get();
  ASSERT_NE(label, nullptr);
  Slots(list)[1]->TouchRepair();
  RunFrames(1);
  EXPECT_EQ(TakeAlert(), Text("DungeonAlert_03"));
  EXPECT_TRUE(BlockAt(1)._Floor);
  // The first repair costs 2, so 5 - 2 = 3 keys are left. The repair count is now 1, which makes
  // the block's next price 2 + 1 = 3.
  EXPECT_EQ(KeysHeld(), 3);
  EXPECT_EQ(label->_KeyCountLabel->Text(), "x3");
  std::vector<DungeonFloorSlot*> slots = Slots(list);
  ASSERT_EQ(slots.size(), 3u);
  EXPECT_EQ(slots[1]->_RefairCostLabel->Text(), "3");
  EXPECT_FALSE(Shown(slots[1]->_Broken));
  // Read back from storage, which shows that the repair was saved and not just changed in memory.
  EXPECT_EQ(UserDataStore::Load().record._ClearDungeonFloorIndex.at(1)->_RefairCount, 1);
}

TEST_F(DungeonLobby, EntryRefusalsTakeNoKeysAndAnEntryPaysOnce) {
  // Thirty-one blocks make index 30 exist, whose entry depends on an open stage. Each line set up
  // here feeds one refusal: block 0 is used, evil block 4 holds back special block 9, and the
  // short stage list holds back block 30.
  ReachBlocks(31);
  BlockAt(0)._Floor = false;
  BlockAt(4)._EvilFloor = true;
  Record()._OpenStageList = {"Stage_1_1_1"};
  struct Case {
    int block;
    int keys;
    std::string alert;
  };
  const std::vector<Case> cases = {
      {0, 10, Text("No_Dungeon_01")},
      {30, 10, MyUtil::GetLocalizeTextWithKey("Err_16", "101-5")},
      {9, 10, Text("NoDungeon_01")},
      {1, 1, Text("NoKey_01")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    // Emptied each time so the keys held are exactly those of the case and can be compared after
    // the refusal.
    Record()._Inventory.clear();
    GiveKeys(c.keys);
    DungeonFloorUI& list = OpenList();
    Slots(list)[static_cast<size_t>(c.block)]->GoToDungeon();
    EXPECT_EQ(TakeAlert(), c.alert);
    EXPECT_EQ(KeysHeld(), c.keys);
    EXPECT_EQ(Active(), DungeonUI::kSceneName);
  }

  Record()._Inventory.clear();
  GiveKeys(10);
  // One earlier repair makes the entry cost 2 + 1 = 3 keys, so 10 become 7.
  BlockAt(2)._RefairCount = 1;
  DungeonFloorUI& list = OpenList();
  DungeonFloorSlot* slot = Slots(list)[2];
  slot->GoToDungeon();
  // A second press before the scene has changed must not pay again; a second payment would leave 4
  // keys.
  slot->GoToDungeon();
  EXPECT_EQ(KeysHeld(), 7);
  EXPECT_EQ(TakeAlert(), "");
  ASSERT_TRUE(MainSceneMgr::_StageData);
  // Block 2 with ten floors a block starts at 2 * 10 + 1 = 21.
  EXPECT_EQ(MainSceneMgr::_StageData->_Floor, 21);
  EXPECT_EQ(MyUtil::GetItemCountFromInventory(kKey), 7);
  // Keys may lie in more than one inventory entry, so the counts are summed.
  int saved = 0;
  for (const auto& entry : UserDataStore::Load().record._Inventory)
    if (entry->_ItemData->_ItemCode == kKey) saved += entry->_Count;
  EXPECT_EQ(saved, 7);
  RunFrames(1);
  EXPECT_EQ(Active(), "NextMap");
}

TEST_F(DungeonLobby, ThePaidResetNeedsAUsedOrdinaryBlockAndTheKeys) {
  ReachBlocks(10);
  // Only the special block is used, and the reset does not cover it, so there is nothing to pay
  // for.
  BlockAt(9)._Floor = false;
  DungeonFloorUI& list = OpenList();
  list.TouchResetBtn();
  EXPECT_EQ(TakeAlert(), Text("DungeonAlert_02"));

  BlockAt(2)._Floor = false;
  BlockAt(2)._RefairCount = 1;
  BlockAt(4)._Floor = false;
  DungeonFloorUI& reset = OpenList();
  // Each used ordinary block costs 1 plus its repair count: block 2 gives 1 + 1, block 4 gives 1,
  // together 3.
  EXPECT_EQ(reset._ResetCost, 3);
  EXPECT_EQ(reset._ResetBtn->GetTransform()
                .Find("CashLabel")
                ->GetGameObject()
                .GetComponent<engine::Label>()
                ->Text(),
            "3");
  GiveKeys(2);
  reset.TouchResetBtn();
  EXPECT_EQ(TakeAlert(), Text("NoKey_01"));
  EXPECT_FALSE(BlockAt(2)._Floor);

  // The refusal took nothing, so 2 + 2 = 4 keys are held, and paying 3 leaves 1.
  GiveKeys(2);
  reset.TouchResetBtn();
  EXPECT_EQ(TakeAlert(), Text("DungeonAlert_01"));
  EXPECT_EQ(KeysHeld(), 1);
  EXPECT_TRUE(BlockAt(2)._Floor);
  EXPECT_TRUE(BlockAt(4)._Floor);
  EXPECT_FALSE(BlockAt(9)._Floor);
  EXPECT_EQ(reset._ResetCost, 0);
  EXPECT_EQ(CurrentKeyUI::Singleton->_KeyCountLabel->Text(), "x1");
  EXPECT_TRUE(UserDataStore::Load().record._ClearDungeonFloorIndex.at(4)->_Floor);
}

TEST(DungeonFloorUITime, TheCountdownReadsHoursMinutesAndSecondsAndStopsAtZero) {
  const LocalDateTime end = DateText::FromCivil(2026, 5, 2);
  const std::vector<std::pair<std::chrono::seconds, std::string>> cases = {
      {std::chrono::seconds(59 * 60 + 5), "00:59:05"},
      {std::chrono::seconds(5 * 3600 + 3 * 60 + 9), "05:03:09"},
      {std::chrono::seconds(0), "00:00:00"},
      {std::chrono::seconds(-75), "00:00:00"},
  };
  // The second argument is the current time, placed `left` before the end. With -75 seconds it
  // lies after the end, and the text stays at zero instead of turning negative.
  for (const auto& [left, text] : cases) EXPECT_EQ(DungeonFloorUI::LateTimeText(end, end - left), text);
}

}  // namespace
}  // namespace qv
