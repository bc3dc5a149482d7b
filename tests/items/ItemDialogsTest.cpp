/*
 * Runs the use, dismantle, batch dismantle and merge dialogs against a stocked record and checks
 * what they take, give, show and save. A test stocks entries, makes a dialog by its path, hands it
 * an id, an id list or an item, and calls the method that confirms. The outcome is read from the
 * record, the saved copy, the quest progress and the alerts and popups under the root. Timed
 * dialogs are moved on with RunSeconds.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "items/BatchDestroyUI.h"
#include "items/DestroyItemUI.h"
#include "items/GetItemUI.h"
#include "items/MergeEffectUI.h"
#include "items/MergeItemUI.h"
#include "items/MyInventoryUI.h"
#include "items/UseUI.h"
#include "meta/MyAchievementData.h"
#include "meta/MyQuestCode.h"
#include "meta/MyQuestData.h"
#include "tables/Item_Db.h"
#include "tables/TableRegistry.h"
#include "tests/items/InventoryFixture.h"
#include "tests/tables/ContentTables.h"

namespace {

using qv::MyInventoryUI;
using qv::MyUtil;

// The use, dismantle and merge dialogs the inventory screen opens.
class ItemDialogsTest : public itemstest::InventoryScreenTest {
 protected:
  // The template at the path must carry a T, as the component is dereferenced at once.
  template <class T>
  T& Dialog(std::string_view path) {
    engine::GameObject* made = qv::SimpleScript::MakeObjectWithParent(path, uiRoot.Get());
    return *made->GetComponent<T>();
  }
  void Quest(qv::MyQuestCode code) {
    Record()._MyQuestData = qv::MyQuestData{};
    Record()._MyQuestData._QuestCode = code;
    Record()._MyQuestData._Goal = 1000;
  }
  // Returns -1 when the record has no such achievement, which callers can tell from a progress of
  // 0.
  std::int64_t Achievement(const std::string& code) {
    for (const auto& achievement : Record()._AchievementList)
      if (achievement->_AchievementCode == code) return achievement->_CurrentValue;
    return -1;
  }
  void FillInventory() {
    while (MyUtil::GetInventoryEmptySlot() > 0) Stock("Weapon_000001");
  }
  // The reward popup's shown texts, joined.
  std::string Popup() {
    // The bar after each text ends a number: a search for x[-]1| does not match x[-]12|.
    std::string shown;
    for (qv::GetItemUI* popup : uiRoot->GetComponentsInChildren<qv::GetItemUI>())
      for (engine::Label* label : popup->GetGameObject().GetComponentsInChildren<engine::Label>())
        shown += label->Text() + "|";
    return shown;
  }
};

TEST_F(ItemDialogsTest, APouchPaysItsTruncatedAmountUsesOneUnitAndSaves) {
  qv::TableCopy<qv::Item_Db> items(*qv::TableRegistry::_Item_DB);
  // The fraction shows the truncation: 500.9 pays 500, where rounding would pay 501.
  items.Row(static_cast<std::size_t>(qv::Item_Db::rowIds::Item_000101))._Etc_Value = 500.9f;
  auto pouches = Stock("Item_000101", 2);
  const std::int64_t coins = Record()._Coin;
  auto& use = Dialog<qv::UseUI>(MyInventoryUI::kUsePath);
  use.SetUniqueID(pouches->_UniqueId);
  use.UseItem();
  EXPECT_EQ(Record()._Coin, coins + 500);
  EXPECT_EQ(pouches->_Count, 1);
  EXPECT_EQ(Saved()._Coin, coins + 500);
  EXPECT_NE(Popup().find("500"), std::string::npos) << Popup();
  // The second use takes the last unit, which removes the entry, and the dialog is gone a frame
  // later.
  use.UseItem();
  RunFrames(1);
  EXPECT_TRUE(Record()._Inventory.empty());
  EXPECT_TRUE(uiRoot->GetComponentsInChildren<qv::UseUI>().empty()) << "the last unit closes the dialog";
}

TEST_F(ItemDialogsTest, AFullInventoryRefusesBoxesAndUnfittingTicketsButNotPouches) {
  auto tickets = Stock("Item_000201", 2);  // three sweep tickets each
  auto box = Stock("Item_000401", 1);
  auto pouch = Stock("Item_000101", 1);
  FillInventory();
  for (auto& entry : {tickets, box}) {
    auto& use = Dialog<qv::UseUI>(MyInventoryUI::kUsePath);
    use.SetUniqueID(entry->_UniqueId);
    use.UseItem();
    EXPECT_TRUE(Alerted("NoInven_01"));
    EXPECT_EQ(entry->_Count, entry == tickets ? 2 : 1) << "nothing used up";
  }
  // A ticket stack with room for fewer than a box holds is refused as well.
  Record()._Inventory.pop_back();
  // The stack takes the place of the filler weapon just removed, so no slot is free, and the
  // tickets' only room is this stack: 998 + 3 would be 1001.
  Stock("Item_000510", 998);
  auto& ticketUse = Dialog<qv::UseUI>(MyInventoryUI::kUsePath);
  ticketUse.SetUniqueID(tickets->_UniqueId);
  ticketUse.UseItem();
  // Judged by the counts, because Alerted could still find an alert from the loop above.
  EXPECT_EQ(tickets->_Count, 2);
  EXPECT_EQ(MyUtil::GetItemCountFromInventory("Item_000510"), 998);

  const std::int64_t coins = Record()._Coin;
  // The pouch pays coins and brings no item, so it works with no free slot.
  auto& use = Dialog<qv::UseUI>(MyInventoryUI::kUsePath);
  use.SetUniqueID(pouch->_UniqueId);
  use.UseItem();
  EXPECT_EQ(Record()._Coin, coins + 1000);
}

TEST_F(ItemDialogsTest, BoxBGivesAndShowsTheCountThatWentIn) {
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    Record()._Inventory.clear();
    Record()._MyBlackSmith._Level = 1;
    auto box = Stock("Item_000411", 1);
    auto& use = Dialog<qv::UseUI>(MyInventoryUI::kUsePath);
    use.SetUniqueID(box->_UniqueId);
    use.UseItem();
    ASSERT_EQ(Record()._Inventory.size(), 1u);
    // The test does not assume a count: it reads the one in the record and requires the popup to
    // show the same.
    const auto& got = *Record()._Inventory[0];
    EXPECT_NE(Popup().find("x[-]" + std::to_string(got._Count) + "|"), std::string::npos) << Popup();
    RunFrames(1);
  }
}

TEST_F(ItemDialogsTest, ACodeWithoutAUseCannotBeUsedUp) {
  auto stones = Stock("Item_000030", 3);
  auto& use = Dialog<qv::UseUI>(MyInventoryUI::kUsePath);
  use.SetUniqueID(stones->_UniqueId);
  EXPECT_FALSE(use._UseBtn->IsEnabled());
  // Called although the button is disabled, to show that the method refuses by itself and not only
  // through the button.
  use.UseItem();
  EXPECT_EQ(stones->_Count, 3);
  EXPECT_TRUE(Logs().Contains("UseUI: Item_000030 has no use; nothing is used up"));
}

TEST_F(ItemDialogsTest, DismantlingAPieceGivesItsLevelsPiecesCountsAndSaves) {
  Quest(qv::MyQuestCode::Item_Destroy_01);
  const std::int64_t achieved = Achievement("Achievement_08");
  auto sword = Stock("Weapon_000012");  // level 3: the third yield
  auto& dialog = Dialog<qv::DestroyItemUI>(MyInventoryUI::kDestroyPath);
  dialog.SetUniqueID(sword->_UniqueId);
  const int pieces = qv::DestroyItemUI::PiecesAt(3);
  EXPECT_EQ(dialog._StoneCount, pieces);
  EXPECT_EQ(dialog._StoneCountLabel->Text(), std::to_string(pieces));
  dialog.ShowInfoUI();
  EXPECT_TRUE(dialog._InfoUI->ActiveSelf());
  dialog.DestroyItemStart();
  EXPECT_EQ(MyUtil::GetItemCountFromInventory("Item_000021"), pieces);
  EXPECT_EQ(MyUtil::GetInventoryDataWithUniqueID(sword->_UniqueId), nullptr);
  EXPECT_EQ(Record()._MyQuestData._CurrentValue, 1);
  if (achieved >= 0) {
    EXPECT_EQ(Achievement("Achievement_08"), achieved + 1);
  }
  EXPECT_EQ(MyUtil::GetItemCountFromInventory("Item_000021"), pieces);
  // One entry is left in the saved copy: the sword is gone and its pieces share a single stack.
  EXPECT_EQ(Saved()._Inventory.size(), 1u) << "saved at once";

  // A level without a yield shows 0 and dismantles nothing.
  auto odd = Stock("Weapon_000001");
  odd->_ItemData->_Level = 9;
  auto& other = Dialog<qv::DestroyItemUI>(MyInventoryUI::kDestroyPath);
  other.SetUniqueID(odd->_UniqueId);
  EXPECT_EQ(other._StoneCountLabel->Text(), "0");
  other.DestroyItemStart();
  EXPECT_NE(MyUtil::GetInventoryDataWithUniqueID(odd->_UniqueId), nullptr);
}

TEST_F(ItemDialogsTest, ABatchRunsTwoSecondsThenDismantlesWhatIsStillThereInMarkingOrder) {
  Hero();
  Quest(qv::MyQuestCode::Item_Destroy_01);
  const int gone = Stock("Weapon_000012")->_UniqueId;
  const int worn = Stock("Weapon_000012")->_UniqueId;
  auto shield = Stock("Shield_000001");
  auto sword = Stock("Weapon_000001");
  auto& batch = Dialog<qv::BatchDestroyUI>(MyInventoryUI::kBatchDestroyPath);
  // The list is handed over with all four pieces unworn and present. Afterwards the first is
  // removed and the third put on, so the dialog has to check the pieces again when the bar is full
  // and dismantles only the shield and the sword.
  batch.SetUniqueIDList({gone, shield->_UniqueId, worn, sword->_UniqueId});
  auto value = [&] {
    return batch.GetTransform()
        .Find("ProgressUI/Value")
        ->GetGameObject()
        .GetComponent<engine::Label>()
        ->Text();
  };
  EXPECT_EQ(value(), "0%");
  Owner().RemoveItem(gone, 1);
  Wear(worn);
  RunSeconds(1.9);
  EXPECT_NE(MyUtil::GetInventoryDataWithUniqueID(shield->_UniqueId), nullptr) << "nothing before 100%";
  RunSeconds(0.2);
  EXPECT_EQ(value(), "100%");
  EXPECT_EQ(MyUtil::GetInventoryDataWithUniqueID(shield->_UniqueId), nullptr);
  EXPECT_EQ(MyUtil::GetInventoryDataWithUniqueID(sword->_UniqueId), nullptr);
  EXPECT_NE(MyUtil::GetInventoryDataWithUniqueID(worn), nullptr) << "put on meanwhile: kept";
  EXPECT_EQ(MyUtil::GetItemCountFromInventory("Item_000022"), qv::DestroyItemUI::PiecesAt(1));
  EXPECT_EQ(MyUtil::GetItemCountFromInventory("Item_000021"), qv::DestroyItemUI::PiecesAt(1));
  // The summary: the sum under the first dismantled piece's code.
  EXPECT_EQ(batch._GetItemCode, "Item_000022");
  const std::string summary = batch.GetTransform()
                                  .Find("SuccessUI/UI/InfoUI/Name")
                                  ->GetGameObject()
                                  .GetComponent<engine::Label>()
                                  ->Text();
  EXPECT_EQ(summary,
            MyUtil::GetItemName("Item_000022") + " x" + std::to_string(2 * qv::DestroyItemUI::PiecesAt(1)));
  EXPECT_EQ(Record()._MyQuestData._CurrentValue, 2);
  EXPECT_EQ(Saved()._Inventory.size(), Record()._Inventory.size());
}

// The count starts at 1 and stays between 1 and units / 3: 7 / 3 gives 2, so a second plus changes
// nothing, and 9 allows 3, from which a minus leads back to 2. With 2 units the count stays at 1,
// which needs 3, so the held count turns red and starting is refused.
TEST_F(ItemDialogsTest, MergeCountsStayWithinTheUnitsHeld) {
  struct Case {
    int units;
    std::vector<const char*> presses;
    int count;
    bool red;
  };
  // Potions merge three into one.
  const Case cases[] = {
      {7, {"+"}, 2, false}, {7, {"+", "+"}, 2, false},      {2, {"+"}, 1, true},
      {7, {"-"}, 1, false}, {9, {"+", "+", "-"}, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    Record()._Inventory.clear();
    auto potions = Stock("Item_000001", c.units);
    auto& merge = Dialog<qv::MergeItemUI>(MyInventoryUI::kMergePath);
    merge.SetItemData(potions->_ItemData, potions->_UniqueId);
    for (const char* press : c.presses) press[0] == '+' ? merge.MergeCountPlus() : merge.MergeCountMinus();
    EXPECT_EQ(merge._MergeCount, c.count);
    EXPECT_EQ(merge._TotalNeedItemCount->Text(), std::to_string(3 * c.count));
    // A low green part tells the red text from the normal one.
    EXPECT_EQ(merge._CurentItemCountLabel->GetColor().g < 0.5f, c.red);
    if (c.red) {
      merge.StartMerge();
      EXPECT_TRUE(Alerted("Err_05"));
      EXPECT_EQ(potions->_Count, c.units);
    }
    engine::Destroy(&merge.GetGameObject());
    RunFrames(1);
  }
}

TEST_F(ItemDialogsTest, MergingTakesCoinsAndUnitsByIdOnlyWhenTheResultsFit) {
  Quest(qv::MyQuestCode::Use_Merge_01);
  Record()._Coin = 10000;
  auto potions = Stock("Item_000001", 9);
  auto& merge = Dialog<qv::MergeItemUI>(MyInventoryUI::kMergePath);
  merge.SetItemData(potions->_ItemData, potions->_UniqueId);
  // Two presses raise the count from 1 to 3, the most that 9 potions allow. Three merges cost 3 x
  // 50 coins, give three results and count as three quest steps.
  merge.MergeCountPlus();
  merge.MergeCountPlus();
  merge.StartMerge();
  EXPECT_EQ(MyUtil::GetItemCountFromInventory("Item_000002"), 3);
  EXPECT_EQ(MyUtil::GetInventoryDataWithUniqueID(potions->_UniqueId), nullptr);
  EXPECT_EQ(Record()._Coin, 10000 - 3 * 50);
  EXPECT_EQ(Record()._MyQuestData._CurrentValue, 3);
  EXPECT_EQ(Saved()._Coin, 10000 - 3 * 50);

  // A stack of the result near its limit: refused before anything is taken.
  Record()._Inventory.clear();
  auto small = Stock("Item_000001", 6);
  Stock("Item_000002", 998);
  auto& nearFull = Dialog<qv::MergeItemUI>(MyInventoryUI::kMergePath);
  nearFull.SetItemData(small->_ItemData, small->_UniqueId);
  // Two merges would bring the result stack to 998 + 2 = 1000, so the merge is refused with units
  // and coins untouched.
  nearFull.MergeCountPlus();
  nearFull.StartMerge();
  EXPECT_TRUE(Alerted("EmptyCount_Err_01"));
  EXPECT_EQ(small->_Count, 6);
  EXPECT_EQ(Record()._Coin, 10000 - 3 * 50);

  // A full inventory without a result stack: a whole stack merges, part of one does not.
  Record()._Inventory.clear();
  auto whole = Stock("Item_000001", 3);
  FillInventory();
  auto& part = Dialog<qv::MergeItemUI>(MyInventoryUI::kMergePath);
  // With 6 units a merge of 3 leaves the potions in their slot and the result has no place. With 3
  // units the merge empties that slot, and the result can take it.
  whole->_Count = 6;
  part.SetItemData(whole->_ItemData, whole->_UniqueId);
  part.StartMerge();
  EXPECT_TRUE(Alerted("EmptyCount_Err_01"));
  EXPECT_EQ(whole->_Count, 6);
  whole->_Count = 3;
  auto& all = Dialog<qv::MergeItemUI>(MyInventoryUI::kMergePath);
  all.SetItemData(whole->_ItemData, whole->_UniqueId);
  all.StartMerge();
  EXPECT_EQ(MyUtil::GetItemCountFromInventory("Item_000002"), 1);
}

TEST_F(ItemDialogsTest, TheInventoryShowsAMerge2Point5SecondsLaterOrWhenTheResultCloses) {
  Record()._Coin = 10000;
  // Each round merges three. The first adds a result beside the remaining potions, the second uses
  // up the last three, so the shown codes change both times.
  auto potions = Stock("Item_000001", 6);
  MyInventoryUI& screen = Open();
  for (bool closeEarly : {false, true}) {
    SCOPED_TRACE(closeEarly);
    auto& merge = Dialog<qv::MergeItemUI>(MyInventoryUI::kMergePath);
    merge.SetItemData(potions->_ItemData, potions->_UniqueId);
    const std::size_t before = screen.LiveSlots().size();
    const std::vector<std::string> shown = Order(screen);
    merge.StartMerge();
    // Just before the 2.5 s: one round waits 0.2 s more, the other closes the result at this point
    // and gets the change within two frames.
    RunSeconds(2.4);
    EXPECT_EQ(Order(screen), shown) << "not yet";
    if (closeEarly) {
      for (auto* effect : uiRoot->GetComponentsInChildren<qv::MergeEffectUI>()) effect->HideUI();
      RunFrames(2);
    } else {
      RunSeconds(0.2);
    }
    EXPECT_NE(Order(screen), shown);
    (void)before;
  }
}

}  // namespace
