/*
 * Checks how crystals are merged into new ones and how they are fitted into equipment. A synthesis
 * test places crystals, which leave the inventory at once, then starts, cancels or closes the
 * screen and accounts for each crystal and coin in the record and the saved copy. A reforging test
 * walks a chain of screens from the equipment picker through the slot view and the crystal list to
 * the result. Draws are made predictable by rewriting table cells, and the objects holding those
 * edits are kept in locals while the test relies on them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/UserMgr.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "items/CrystalListUI.h"
#include "items/InventoryData.h"
#include "items/ReforgeEventUI.h"
#include "items/ReforgetSelectItemUI.h"
#include "items/SynthesisUI.h"
#include "meta/MyAchievementData.h"
#include "tables/Config_Db.h"
#include "tables/Crystal_Db.h"
#include "tables/Gacha_Db.h"
#include "tables/Item_Db.h"
#include "tables/TableRegistry.h"
#include "tests/items/BlackSmithFixture.h"
#include "tests/items/TableCellEdit.h"

namespace itemstest {
namespace {

using qv::ItemData;
using qv::MyUtil;
using qv::SynthesisUI;

using PoolEdit = std::vector<std::unique_ptr<Cell<qv::Gacha_DbRow, std::string>>>;

// Every entry of a draw pool gives that code.
PoolEdit PoolOf(const std::string& pool, const std::string& code) {
  // Row names are the pool's name followed by a four-digit number counted from 1, so the pool's
  // size is enough to reach each row. Callers keep the returned edits in a local for as long as
  // they need the changed pool.
  PoolEdit edits;
  const std::size_t n = MyUtil::GetGachaItemCodeList(pool).size();
  for (std::size_t i = 1; i <= n; ++i)
    edits.push_back(std::make_unique<Cell<qv::Gacha_DbRow, std::string>>(
        qv::TableRegistry::_Gacha_DB->GetRow(pool + engine::Format::Digits(static_cast<std::int64_t>(i), 4)),
        &qv::Gacha_DbRow::_Get_ItemCode, code));
  return edits;
}

std::string Localized(std::string_view key) { return MyUtil::GetLocalizeTextWithKey(key); }

// Gives the player 100,000 coins, so that price is not what stops a synthesis, and drives the
// merging screen through its item list.
class Synthesising : public BlackSmithTest {
 protected:
  void SetUp() override {
    BlackSmithTest::SetUp();
    if (HasFatalFailure()) return;
    Record()._Coin = 100000;
  }
  // Opens a new screen on every call, so keep the returned reference instead of calling it again.
  SynthesisUI& Screen() { return Open<SynthesisUI>(SynthesisUI::kPath); }
  static void Place(SynthesisUI& screen, const std::string& code) {
    // Slots are named by item code. Confirming a crystal that is accepted takes it out of the
    // inventory and into the screen, which is why Held drops to 0 afterwards. The ASSERT leaves
    // only this helper, not the calling test.
    engine::Transform* slot = screen._ItemList->GetTransform().Find(code);
    ASSERT_NE(slot, nullptr) << code;
    screen.TouchItem(&slot->GetGameObject());
    screen.TouchSelectItemBtn();
  }
  static std::string Cost(SynthesisUI& screen) {
    // A missing label gives a text that cannot match a price.
    engine::Transform* cost = screen._StartUI->GetTransform().Find("UI/Cost");
    return cost ? cost->GetGameObject().GetComponent<engine::Label>()->Text() : "<none>";
  }
};

TEST_F(Synthesising, OnlyCrystalsOfOneLevelGoTogether) {
  struct Case {
    const char* second;
    bool opens;
  };
  // The last two digits of a code are the crystal's level: 010101 and 010201 are both level 01 and
  // may be merged, while 010102 is level 02 and is refused.
  for (const Case& c : {Case{"Crystal_010201", true}, Case{"Crystal_010102", false}}) {
    SCOPED_TRACE(c.second);
    // The cases share one record, so each starts from an empty inventory.
    Record()._Inventory.clear();
    Give("Crystal_010101");
    Give(c.second);
    SynthesisUI& screen = Screen();
    Place(screen, "Crystal_010101");
    EXPECT_FALSE(screen._StartUI->ActiveSelf());
    Place(screen, c.second);
    RunFrames(1);
    EXPECT_EQ(screen._StartUI->ActiveSelf(), c.opens);
    if (c.opens) {
      // The price shown is the first crystal's merge price.
      EXPECT_EQ(Cost(screen),
                engine::Format::N0(qv::TableRegistry::_Item_DB->GetRow("Crystal_010101")->_MergePrice));
      EXPECT_TRUE(Alerts().empty());
    } else {
      EXPECT_EQ(Alerts(), std::vector<std::string>{Localized("Synthesis_Err_01")});
      // The refused crystal stays in the inventory, while the first one remains placed and so is
      // no longer held.
      EXPECT_EQ(Held(c.second), 1);
    }
    EXPECT_EQ(Held("Crystal_010101"), 0);
    CloseAlerts();
    engine::Destroy(&screen.GetGameObject());
    RunFrames(1);
  }
}

TEST_F(Synthesising, TheFirstCrystalsLevelNamesThePoolAndTheDrawIsPaidAndSavedAtTheTouch) {
  struct Case {
    const char* first;
    const char* second;
    const char* pool;
  };
  // Level 03 crystals draw from Crystal_Merge_03 and level 00 from Crystal_Merge_00, so the zero
  // level needs a pool of its own.
  for (const Case& c : {Case{"Crystal_010103", "Crystal_010203", "Crystal_Merge_03"},
                        Case{"Crystal_010100", "Crystal_010200", "Crystal_Merge_00"}}) {
    SCOPED_TRACE(c.pool);
    Record()._Inventory.clear();
    Record()._Coin = 100000;
    // Whichever entry is drawn, the result is Crystal_010501, so it can be counted exactly.
    const PoolEdit pool = PoolOf(c.pool, "Crystal_010501");
    Give(c.first);
    Give(c.second);
    SynthesisUI& screen = Screen();
    Place(screen, c.first);
    Place(screen, c.second);
    const int price = qv::TableRegistry::_Item_DB->GetRow(c.first)->_MergePrice;
    screen.StartSynthesis();
    screen.StartSynthesis();  // the machine runs: ignored
    // Two touches must still give one result for one price.
    EXPECT_EQ(Held("Crystal_010501"), 1);
    EXPECT_EQ(Held(c.first) + Held(c.second), 0);
    EXPECT_EQ(Record()._Coin, 100000 - price);
    // The placed list is emptied as soon as the draw is made. Closing the screen returns whatever
    // is still in that list, so leaving the codes there would hand back crystals already spent.
    EXPECT_TRUE(screen._EquipItemCode.empty());
    // Read before any machine time has passed: result and payment must already be stored, not wait
    // for the animation.
    const qv::QVUserData saved = Saved();
    EXPECT_EQ(saved._Coin, 100000 - price);
    int stored = 0;
    for (const auto& entry : saved._Inventory)
      if (entry->_ItemData->_ItemCode == "Crystal_010501") stored += entry->_Count;
    EXPECT_EQ(stored, 1);
    EXPECT_FALSE(screen._UI->ActiveSelf());
    // The extra 0.1 seconds carries the clock past the end of the machine's run.
    RunSeconds(SynthesisUI::kMachineSeconds + 0.1);
    EXPECT_TRUE(screen._ResultUI->ActiveSelf());
    EXPECT_EQ(
        Text(
            screen._ResultUI->GetTransform().Find("ItemName")->GetGameObject().GetComponent<engine::Label>()),
        MyUtil::GetItemName("Crystal_010501"));
    screen.DestroyUI();
    RunFrames(1);
    EXPECT_EQ(Held("Crystal_010501"), 1);  // nothing placed comes back twice
  }
}

TEST_F(Synthesising, ARefusedSynthesisCostsNothingAndKeepsThePanels) {
  Give("Crystal_010101");
  Give("Crystal_010201");
  const PoolEdit pool = PoolOf("Crystal_Merge_01", "Crystal_010801");
  SynthesisUI& screen = Screen();
  Place(screen, "Crystal_010101");
  Place(screen, "Crystal_010201");
  // Every entry in use and no stack of the result.
  Record()._CurrentInventorySlotCount = static_cast<int>(Record()._Inventory.size());
  screen.StartSynthesis();
  RunFrames(1);
  EXPECT_EQ(Alerts(), std::vector<std::string>{Localized("EmptyCount_Err_01")});
  EXPECT_EQ(Record()._Coin, 100000);
  // A refusal must leave coins, both placed crystals and both panels as they were, so that the
  // player can try again.
  EXPECT_EQ(screen._EquipItemCode.size(), 2u);
  EXPECT_TRUE(screen._UI->ActiveSelf());
  EXPECT_TRUE(screen._StartUI->ActiveSelf());
  EXPECT_FALSE(screen.Busy());
  // With no room left they are kept in the mailbox.
  const std::size_t mails = Record()._MessageList.size();
  screen.DestroyUI();
  RunFrames(1);
  ASSERT_EQ(Record()._MessageList.size(), mails + 2);
  EXPECT_EQ(Record()._MessageList[mails]->_ItemData->_ItemCode, "Crystal_010101");
  EXPECT_EQ(Record()._MessageList[mails + 1]->_ItemData->_ItemCode, "Crystal_010201");
}

TEST_F(Synthesising, TheOddsFollowTheFirstCrystalsItemLevel) {
  // The odds are looked up by the item row's _Level, counted from 1, so level 1 uses element 0 of
  // the list.
  const int level = qv::TableRegistry::_Item_DB->GetRow("Crystal_010101")->_Level;
  struct Case {
    float percent;
    const char* shown;
  };
  // A negative entry stands for certainty and is shown as 100%, without the decimal that 35.0%
  // has.
  for (const Case& c : {Case{35.0f, "35.0%"}, Case{-1.0f, "100%"}}) {
    SCOPED_TRACE(c.shown);
    // The edit replaces the whole list, so it starts from a copy and changes just the one element.
    std::vector<float> odds = MyUtil::GetConfigDB()->_Crystal_Merge_Percent;
    odds[static_cast<std::size_t>(level - 1)] = c.percent;
    Cell<qv::Config_DbRow, std::vector<float>> edit(MyUtil::GetConfigDB(),
                                                    &qv::Config_DbRow::_Crystal_Merge_Percent, odds);
    Record()._Inventory.clear();
    Give("Crystal_010101");
    SynthesisUI& screen = Screen();
    // Before a crystal is placed there are no odds to show.
    EXPECT_EQ(Text(screen._PercentLabel.Get()), "0%");
    Place(screen, "Crystal_010101");
    EXPECT_EQ(Text(screen._PercentLabel.Get()), c.shown);
    engine::Destroy(&screen.GetGameObject());
    RunFrames(1);
  }
}

TEST_F(Synthesising, PlacedCrystalsComeBackHoweverTheScreenGoes) {
  enum class Way { Cancel, Close, Menu };
  // Three ways out: cancelling the start panel, closing the screen, and having everything under
  // the screen root destroyed. Each must end with both crystals held and saved.
  for (Way way : {Way::Cancel, Way::Close, Way::Menu}) {
    SCOPED_TRACE(static_cast<int>(way));
    Record()._Inventory.clear();
    Give("Crystal_010101");
    Give("Crystal_010201");
    SynthesisUI& screen = Screen();
    Place(screen, "Crystal_010101");
    Place(screen, "Crystal_010201");
    ASSERT_EQ(Held("Crystal_010101") + Held("Crystal_010201"), 0);
    if (way == Way::Cancel) {
      // Cancelling gives back only the second crystal; the first stays placed until the screen
      // itself goes.
      screen.HideStartUI();
      EXPECT_FALSE(screen._StartUI->ActiveSelf());
      EXPECT_EQ(screen._EquipItemCode, std::vector<std::string>{"Crystal_010101"});
      EXPECT_EQ(Held("Crystal_010201"), 1);
      EXPECT_EQ(Held("Crystal_010101"), 0);
      screen.TouchPipeSlot(screen._EquipItemSlot[1].Get());  // beyond the placed ones: nothing
      EXPECT_EQ(screen._EquipItemCode.size(), 1u);
      engine::Destroy(&screen.GetGameObject());
    } else if (way == Way::Close) {
      screen.DestroyUI();
    } else {
      engine::DestroyChildren(&Screens());
    }
    // The destroyed screen returns its crystals by the end of this frame, so the counts are read
    // after it.
    RunFrames(1);
    EXPECT_EQ(Held("Crystal_010101"), 1);
    EXPECT_EQ(Held("Crystal_010201"), 1);
    int stored = 0;
    for (const auto& entry : Saved()._Inventory)
      if (entry->_ItemData->_ItemCode == "Crystal_010101" || entry->_ItemData->_ItemCode == "Crystal_010201")
        stored += entry->_Count;
    EXPECT_EQ(stored, 2);
  }
}

// Uses no fixture, since the mapping from type and value to a stat needs no player record.
TEST(CrystalRules, EachTypeSetsItsOneStat) {
  struct Case {
    const char* type;
    float value;
    // One of the two member pointers is set and the other is null, according to whether the stat
    // is stored as a float or as a whole number.
    float qv::Passive::*real;
    std::int32_t qv::Passive::*whole;
    float expected;
  };
  // Double damage and the whole-number stats round ties to even: 2.5 becomes 2, 3.5 becomes 4,
  // 12.5 becomes 12 and 13.5 becomes 14. CRI and Miss keep their fraction.
  const Case cases[] = {
      {"DoubleDamage", 2.5f, &qv::Passive::_DoubleDamage, nullptr, 2.0f},
      {"DoubleDamage", 3.5f, &qv::Passive::_DoubleDamage, nullptr, 4.0f},
      {"IncATK", 12.5f, nullptr, &qv::Passive::_IncATK, 12.0f},
      {"IncMaxHP", 13.5f, nullptr, &qv::Passive::_IncMaxHP, 14.0f},
      {"CRI", 2.3f, &qv::Passive::_CRI, nullptr, 2.3f},
      {"Miss", 1.5f, &qv::Passive::_Miss, nullptr, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.value));
    const qv::Passive bundle = MyUtil::GetCrystalPassive(c.type, c.value);
    qv::Passive expected;
    if (c.real) expected.*c.real = c.expected;
    if (c.whole) expected.*c.whole = static_cast<std::int32_t>(c.expected);
    // Comparing the whole bundle also catches a value written to a second stat.
    EXPECT_EQ(bundle, expected);
  }
  // An unknown type yields an empty bundle.
  EXPECT_EQ(MyUtil::GetCrystalPassive("Sparkle", 9.0f), qv::Passive{});
}

// Walks the screens in the player's order: Choose goes from the picker to the slot view, and
// OpenSlot from there to the crystal list. Both return null when the next screen did not appear,
// so tests assert on the result before using it.
class Reforging : public BlackSmithTest {
 protected:
  void SetUp() override {
    BlackSmithTest::SetUp();
    if (HasFatalFailure()) return;
    Record()._Coin = 100000;
    // Reset before each test so that a fitting shows as exactly 1 and a refusal as 0.
    achievement_ = FreshAchievement("Achievement_09");
  }
  // The picker's choice of the piece, as the player makes it.
  qv::ReforgetSelectItemUI* Choose(int uniqueId) {
    auto& picker = Open<qv::EquipmentListUI>(qv::ReforgetSelectItemUI::kPickerPath);
    for (engine::Transform* slot : picker._ItemList->GetTransform().Children()) {
      auto* icon = slot->GetGameObject().GetComponentInChildren<qv::ItemIcon>(true);
      if (icon && icon->_UniqueID == uniqueId) picker.TouchItem(&slot->GetGameObject());
    }
    picker.TouchSelectItemBtn();
    RunFrames(1);
    return Screens().GetComponentInChildren<qv::ReforgetSelectItemUI>();
  }
  qv::CrystalListUI* OpenSlot(qv::ReforgetSelectItemUI& slots, int index) {
    // Slot index 0 belongs to _Slot_1 and index 1 to _Slot_2, and the button inside each view is
    // named by that index.
    engine::GameObject* view = index == 0 ? slots._Slot_1.Get() : slots._Slot_2.Get();
    slots.TouchSlotBtn(&view->GetTransform().Find(std::to_string(index))->GetGameObject());
    RunFrames(1);
    return Screens().GetComponentInChildren<qv::CrystalListUI>();
  }
  static void Touch(qv::CrystalListUI& list, const std::string& code) {
    engine::Transform* slot = list._ItemList->GetTransform().Find(code);
    ASSERT_NE(slot, nullptr) << code;
    list.TouchItem(&slot->GetGameObject());
  }

  std::shared_ptr<qv::MyAchievementData> achievement_;
};

TEST_F(Reforging, ALevelThreePieceShowsOneSmallSlotViewAndLevelFiveTwo) {
  struct Case {
    const char* code;
    bool second;
  };
  for (const Case& c : {Case{"Weapon_000011", false}, Case{"Weapon_000020", true}}) {
    SCOPED_TRACE(c.code);
    qv::ReforgetSelectItemUI* slots = Choose(Give(c.code));
    ASSERT_NE(slots, nullptr);
    EXPECT_EQ(slots->_Slot_2->ActiveSelf(), c.second);
    engine::Transform* panel = slots->GetGameObject().GetTransform().Find("UI/UI");
    engine::Transform* back = slots->GetGameObject().GetTransform().Find("UI/UI/UI");
    if (!c.second) {
      // With a single slot the panel is lower, shorter and shifted, and the slot sits at the
      // centre. The two-slot panel keeps position zero.
      EXPECT_EQ(panel->LocalPosition(), engine::Vector3(0, -132, 0));
      EXPECT_EQ(back->GetGameObject().GetComponent<engine::Sprite>()->Height(), 720.0f);
      EXPECT_EQ(slots->_Slot_1->GetTransform().LocalPosition(), engine::Vector3(0, 0, 0));
    } else {
      EXPECT_EQ(panel->LocalPosition(), engine::Vector3(0, 0, 0));
    }
    EXPECT_TRUE(slots->_Slot_1->GetTransform().Find("NoInfo")->GetGameObject().ActiveSelf());
    // Clears the screens of this case, so that the next search for a slot view cannot find the old
    // one.
    engine::DestroyChildren(&Screens());
    RunFrames(1);
  }
}

TEST_F(Reforging, ACrystalReplacesTheSlotIsPaidCountedSavedAndTheStackCloses) {
  // The crystal's value is fixed to a known range, which allows bounds on the attack it gives.
  Cell<qv::Crystal_DbRow, std::string> range(qv::TableRegistry::_Crystal_DB->GetRow("Crystal_010101"),
                                             &qv::Crystal_DbRow::_Value, std::string("10~20"));
  const int id = Give("Weapon_000020");
  std::shared_ptr<ItemData> piece = MyUtil::GetItemDataWithUniqueID(id);
  // The second slot already holds another crystal with 3 defence. The piece must have two slots
  // for index 1 to exist.
  piece->_AdditivePassive[1]._ItemCode = "Crystal_010201";
  piece->_AdditivePassive[1]._Passive._IncDEF = 3;
  Give("Crystal_010101", 2);
  const int cost = qv::TableRegistry::_Crystal_DB->GetRow("Crystal_010101")->_Equip_Cost;

  qv::ReforgetSelectItemUI* slots = Choose(id);
  ASSERT_NE(slots, nullptr);
  EXPECT_FALSE(slots->_Slot_2->GetTransform().Find("Icon") == nullptr);
  EXPECT_TRUE(slots->_Slot_2->GetTransform().Find("Icon")->GetGameObject().ActiveSelf());
  qv::CrystalListUI* list = OpenSlot(*slots, 1);
  ASSERT_NE(list, nullptr);
  // The marker must point at the slot that was touched, index 1, and not at the other.
  EXPECT_TRUE(list->_HereObj->GetTransform().Find("1")->GetGameObject().ActiveSelf());
  EXPECT_FALSE(list->_HereObj->GetTransform().Find("0")->GetGameObject().ActiveSelf());
  Touch(*list, "Crystal_010101");
  EXPECT_EQ(Text(list->_CostLabel.Get()), engine::Format::N0(cost));
  list->TouchStartBtn();
  list->TouchStartBtn();  // the result screen is open: nothing more
  RunFrames(1);

  const qv::AdditivePassive& fitted = MyUtil::GetItemDataWithUniqueID(id)->_AdditivePassive[1];
  EXPECT_EQ(fitted._ItemCode, "Crystal_010101");
  EXPECT_GE(fitted._Passive._IncATK, 10);
  EXPECT_LE(fitted._Passive._IncATK, 20);
  // The old crystal's defence is gone, so the new one replaces it instead of adding to it. The old
  // crystal is not handed back either.
  EXPECT_EQ(fitted._Passive._IncDEF, 0);
  // Two were given and the start was touched twice, so one left proves that the second touch did
  // nothing. Cost and achievement are likewise counted once.
  EXPECT_EQ(Held("Crystal_010101"), 1);
  EXPECT_EQ(Held("Crystal_010201"), 0);
  EXPECT_EQ(Record()._Coin, 100000 - cost);
  EXPECT_EQ(achievement_->_CurrentValue, 1);
  for (const auto& entry : Saved()._Inventory) {
    if (entry->_UniqueId == id) {
      EXPECT_EQ(entry->_ItemData->_AdditivePassive[1], fitted);
    }
  }

  auto* result = Screens().GetComponentInChildren<qv::ReforgeEventUI>();
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(result->Fitted());
  // Closing the result must also close the crystal list and the slot view, leaving a single
  // reforge picker for the next choice.
  result->DestroyUI();
  RunFrames(1);
  EXPECT_EQ(Screens().GetComponentInChildren<qv::CrystalListUI>(), nullptr);
  EXPECT_EQ(Screens().GetComponentInChildren<qv::ReforgetSelectItemUI>(), nullptr);
  const auto pickers = Screens().GetComponentsInChildren<qv::EquipmentListUI>();
  ASSERT_EQ(pickers.size(), 1u);
  EXPECT_EQ(pickers[0]->_Type, qv::EquipmentListUI::kReforge);
}

TEST_F(Reforging, ACrystalNoLongerHeldIsNeverPaidFor) {
  const int id = Give("Weapon_000020");
  Give("Crystal_010101");
  qv::ReforgetSelectItemUI* slots = Choose(id);
  ASSERT_NE(slots, nullptr);
  qv::CrystalListUI* list = OpenSlot(*slots, 0);
  ASSERT_NE(list, nullptr);
  Touch(*list, "Crystal_010101");
  // The crystal vanishes after it was selected but before the start. Coins, slot and achievement
  // must stay untouched and no result may open, so the stock has to be checked again at the start
  // and not only at selection.
  Owner().RemoveItem("Crystal_010101", 1);
  list->TouchStartBtn();
  EXPECT_EQ(Record()._Coin, 100000);
  EXPECT_EQ(Screens().GetComponentInChildren<qv::ReforgeEventUI>(), nullptr);
  EXPECT_TRUE(MyUtil::GetItemDataWithUniqueID(id)->_AdditivePassive[0]._ItemCode.empty());
  EXPECT_EQ(achievement_->_CurrentValue, 0);
}

}  // namespace
}  // namespace itemstest
