/*
 * Checks how enchanting and revaluing change a piece of equipment, first as calculations on
 * ItemData and then through the dialogs. The calculation tests load the tables themselves, while
 * the dialog tests build on BlackSmithTest for the user record and screens. Table cells are edited
 * to fix chances, costs and roll ranges where a result would otherwise hang on luck. Results are
 * mostly asserted straight after the touch, on the record and on the saved copy, and time runs
 * afterwards for the effect. A cell edit or a change to the piece therefore has to come before the
 * touch that uses it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/UserMgr.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "items/EnchantFailUI.h"
#include "items/EnchantSuccessUI.h"
#include "items/EnchantUI.h"
#include "items/RevalueDetailUI.h"
#include "meta/MyAchievementData.h"
#include "tables/Config_Db.h"
#include "tables/Enchant_Db.h"
#include "tables/Gacha_Db.h"
#include "tables/Item_Db.h"
#include "tables/TableRegistry.h"
#include "tests/items/BlackSmithFixture.h"
#include "tests/items/TableCellEdit.h"

namespace itemstest {
namespace {

using qv::EnchantUI;
using qv::EquipmentListUI;
using qv::ItemData;
using qv::MyUtil;

// Works only once the registry has been woken with loaded tables. The row belongs to the table, so
// callers edit it in place through Cell and must not free it.
const qv::Enchant_DbRow* Step(const char* key) { return qv::TableRegistry::_Enchant_DB->GetRow(key); }

TEST(EnchantSteps, KeysAndBonuses) {
  // A plain TEST has no fixture to prepare data, so the tables are loaded and handed to the
  // registry here, before the first lookup.
  ASSERT_TRUE(qv::TableStore::Load(std::getenv("QV_DATA_DIR")));
  qv::TableRegistry::Wake(qv::TableStore::Tables());
  ItemData item;
  item._Level = 3;
  item._EnchantCount = 9;
  // The key names the step about to be tried, not the one reached: level 3 with 9 enchants gives
  // 03 and 10, and 0 enchants gives 01. Both numbers are padded to two digits.
  EXPECT_EQ(MyUtil::GetEnchantDBCode(item), "Enchant_Lv_03_10");
  item._EnchantCount = 0;
  EXPECT_EQ(MyUtil::GetEnchantDBCode(item), "Enchant_Lv_03_01");

  struct Case {
    float factor;
    int bonus;
  };
  // The expected numbers fit 120 + 30 = 150 times the factor with fractions going up: 7.5 gives 8,
  // 0.15 gives 1, and 15 stays 15. The last case guards against a whole product being pushed to 16
  // by float error.
  for (const Case& c : {Case{0.05f, 8}, Case{0.001f, 1}, Case{0.1f, 15}}) {
    Cell<qv::Enchant_DbRow, float> factor(Step("Enchant_Lv_03_01"), &qv::Enchant_DbRow::_Enchant_Value,
                                          c.factor);
    EXPECT_EQ(MyUtil::GetEnchantValue("Enchant_Lv_03_01", 120, 30, 0), c.bonus) << c.factor;
  }
  // A step beyond the table adds nothing.
  EXPECT_EQ(MyUtil::GetEnchantValue("Enchant_Lv_03_11", 120, 30, 10), 0);
}

TEST(EnchantSteps, RebuildsEqualSingleStepsAndOnlyEquipmentGainsABonus) {
  ASSERT_TRUE(qv::TableStore::Load(std::getenv("QV_DATA_DIR")));
  qv::TableRegistry::Wake(qv::TableStore::Tables());
  std::shared_ptr<ItemData> sword = MyUtil::MakeNewItemData("Weapon_000009", 0.5f);
  ASSERT_TRUE(sword);
  ASSERT_GE(sword->_Level, 1);
  // Starts as a second pointer to the sword itself. The loop then moves it on to each returned
  // item, so a function that wrote to its argument would show up in the sword's count below.
  std::shared_ptr<ItemData> stepped = sword;
  for (int i = 0; i < 4; ++i) stepped = MyUtil::GetEnchantItemDataWithItemData(*stepped);
  EXPECT_EQ(stepped->_EnchantCount, 4);
  EXPECT_GT(stepped->_EnchantATK, 0);
  EXPECT_EQ(sword->_EnchantCount, 0);  // the item itself is not changed

  // The number passed is the final count, not an addition: 4 on a piece already at 4 stays 4, with
  // the same bonus as four single steps, and 0 strips count and bonuses together.
  const std::shared_ptr<ItemData> rebuilt = MyUtil::OverwriteEquipmentEnchant(*stepped, 4);
  EXPECT_EQ(rebuilt->_EnchantATK, stepped->_EnchantATK);
  EXPECT_EQ(rebuilt->_EnchantCount, 4);
  const std::shared_ptr<ItemData> cleared = MyUtil::OverwriteEquipmentEnchant(*stepped, 0);
  EXPECT_EQ(cleared->_EnchantCount, 0);
  EXPECT_EQ(cleared->_EnchantATK, 0);
  EXPECT_EQ(cleared->_EnchantDEF, 0);
  EXPECT_EQ(cleared->_EnchantMaxHP, 0);

  // A non-equipment item still has its counter raised by a step; what it must not gain is any of
  // the three stat bonuses.
  ItemData stone;
  stone._ItemType = qv::MyItemType::Material;
  stone._Level = 1;
  const std::shared_ptr<ItemData> counted = MyUtil::GetEnchantItemDataWithItemData(stone);
  EXPECT_EQ(counted->_EnchantCount, 1);
  EXPECT_EQ(counted->_EnchantATK + counted->_EnchantDEF + counted->_EnchantMaxHP, 0);
}

// Fixture with one sword, ample coins and an open picker, so each test reaches the enchant dialog
// by the player's route.
class Enchanting : public BlackSmithTest {
 protected:
  void SetUp() override {
    BlackSmithTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be checked
    // here before the record is touched.
    if (HasFatalFailure()) return;
    Record()._Coin = 100000;
    achievement_ = FreshAchievement("Achievement_03");
    sword_ = Give("Weapon_000009");
    picker_ = &Open<EquipmentListUI>(EnchantUI::kPickerPath);
  }
  EnchantUI* Dialog() { return Screens().GetComponentInChildren<EnchantUI>(); }
  // Touches the slot whose icon carries the id, then confirms. The frame at the end lets the touch
  // take effect before a test asks Dialog() for the outcome, which may be none if the picker
  // refuses.
  void Select(int uniqueId) {
    for (engine::Transform* slot : picker_->_ItemList->GetTransform().Children()) {
      auto* icon = slot->GetGameObject().GetComponentInChildren<qv::ItemIcon>(true);
      if (icon && icon->_UniqueID == uniqueId) picker_->TouchItem(&slot->GetGameObject());
    }
    picker_->TouchSelectItemBtn();
    RunFrames(1);
  }
  // For pieces the picker accepts. A test that expects a refusal calls Select and looks at
  // Dialog() itself.
  EnchantUI& OpenDialog(int uniqueId) {
    Select(uniqueId);
    EXPECT_NE(Dialog(), nullptr);
    return *Dialog();
  }
  // Looks the id up on every call, so an assertion after EnchantStart reads what the inventory
  // holds by then and not an object fetched earlier.
  std::shared_ptr<ItemData> Sword() { return MyUtil::GetItemDataWithUniqueID(sword_); }

  int sword_ = 0;
  // Not owned. A successful enchant destroys this picker and puts up another, so the pointer must
  // not be used after that.
  EquipmentListUI* picker_ = nullptr;
  std::shared_ptr<qv::MyAchievementData> achievement_;
};

TEST_F(Enchanting, TheLastStepIsRefused) {
  Sword()->_Level = 3;
  Sword()->_EnchantCount = 10;
  // SetUp opened the picker before level and count were changed, so the list is shown again. With
  // 10 enchants the next key would end in 11, a step beyond the table.
  picker_->ShowEquipmentItemList();
  Select(sword_);
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(Alerts().back(), MyUtil::GetLocalizeTextWithKey("Err_12"));
}

TEST_F(Enchanting, CatalystsRaiseTheChanceUpToTheCap) {
  Sword()->_Level = 3;
  const qv::Enchant_DbRow* row = Step("Enchant_Lv_03_01");
  // Base chance 45, 10 points per catalyst and a cap of 50 make the next checks exact. The cap is
  // held against the chance before adding: 45 is below 50, so one catalyst goes in and gives 55,
  // and at 55 the second is refused.
  Cell<qv::Enchant_DbRow, float> chance(row, &qv::Enchant_DbRow::_Percent, 45.0f);
  Cell<qv::Item_DbRow, float> value(qv::TableRegistry::_Item_DB->GetRow("Item_000040"),
                                    &qv::Item_DbRow::_Etc_Value, 10.0f);
  Cell<qv::Config_DbRow, float> cap(MyUtil::GetConfigDB(), &qv::Config_DbRow::_MaxUseCatalystValue, 50.0f);

  EnchantUI& none = OpenDialog(sword_);
  none.UseCatalysItem();
  EXPECT_EQ(Alerts().back(), MyUtil::GetLocalizeTextWithKey("No_Catalyst_02"));
  // Closes the first dialog and its alert, so the next lookup finds the new dialog and the alerts
  // start afresh.
  none.DestroyUI();
  CloseAlerts();

  Give("Item_000040", 5);
  EnchantUI& dialog = OpenDialog(sword_);
  EXPECT_EQ(Text(dialog._EnchantPercentLabel.Get()), "45.0%");
  EXPECT_EQ(Text(dialog._MaxCatalystCountLabel.Get()), "(Max : 5)");
  dialog.UseCatalysItem();
  EXPECT_EQ(Text(dialog._EnchantPercentLabel.Get()), "55.0%");
  dialog.UseCatalysItem();
  EXPECT_EQ(dialog._UseCatalystCount, 1);
  EXPECT_EQ(Alerts().back(), MyUtil::GetLocalizeTextWithKey("No_Catalyst_01", "50"));
  // One catalyst is in use, so the second call has nothing to take back and the count must stop at
  // 0 instead of reaching -1.
  dialog.CatalysDOWN();
  dialog.CatalysDOWN();
  EXPECT_EQ(dialog._UseCatalystCount, 0);

  // The open dialog picks up the new numbers on its next use. 95 + 10 would be 105, and the label
  // has to stop at 100. Declared later than the first two edits of the same fields, these are
  // destroyed before them.
  Cell<qv::Enchant_DbRow, float> high(row, &qv::Enchant_DbRow::_Percent, 95.0f);
  Cell<qv::Config_DbRow, float> open(MyUtil::GetConfigDB(), &qv::Config_DbRow::_MaxUseCatalystValue, 100.0f);
  dialog.UseCatalysItem();
  EXPECT_EQ(Text(dialog._EnchantPercentLabel.Get()), "100.0%");
}

TEST_F(Enchanting, OnlyTheFirstStoneEntryCounts) {
  Sword()->_Level = 1;
  const qv::Enchant_DbRow* row = Step("Enchant_Lv_01_01");
  // A need of 6 lies above either entry, 4 or 5, but below their sum of 9. The refusal therefore
  // shows that entries are not added up.
  Cell<qv::Enchant_DbRow, int> need(row, &qv::Enchant_DbRow::_Need_Item_Cost, 6);
  // Two entries of the stone, as a capped stack leaves them.
  AddEntry("Item_000031", 4)->_ItemData->_ItemType = qv::MyItemType::Material;
  AddEntry("Item_000031", 5)->_ItemData->_ItemType = qv::MyItemType::Material;
  EnchantUI& dialog = OpenDialog(sword_);
  EXPECT_EQ(Text(dialog._CurrentStoneLabel.Get()), "4");
  dialog.EnchantStart();
  EXPECT_EQ(Alerts().back(), MyUtil::GetLocalizeTextWithKey("Err_03"));
  EXPECT_EQ(Record()._Coin, 100000);
}

TEST_F(Enchanting, ASuccessIsStoredAtTheTouchAndReplacesThePicker) {
  Sword()->_Level = 1;
  Give("Item_000031", 50);
  Cell<qv::Enchant_DbRow, float> sure(Step("Enchant_Lv_01_01"), &qv::Enchant_DbRow::_Percent, 100.0f);
  const std::shared_ptr<ItemData> before = Sword();
  // Computed beforehand from the untouched piece, so the stored bonus is compared with the pure
  // calculation.
  const std::shared_ptr<ItemData> expected = MyUtil::GetEnchantItemDataWithItemData(*before);
  const int coins = Step("Enchant_Lv_01_01")->_Need_Coin;
  const int stones = Step("Enchant_Lv_01_01")->_Need_Item_Cost;
  EnchantUI& dialog = OpenDialog(sword_);
  // This handle tests false once its object is destroyed, which lets the end of the old picker be
  // checked without touching it.
  engine::Ref<engine::GameObject> oldPicker = &picker_->GetGameObject();
  // No frame runs before the assertions below, so item, costs, achievement and save must all be
  // settled within this call. The exact coin and stone counts would also expose a second charge.
  dialog.EnchantStart();
  dialog.EnchantStart();  // ignored while the effect runs
  EXPECT_EQ(Sword()->_EnchantCount, 1);
  EXPECT_EQ(Sword()->_EnchantATK, expected->_EnchantATK);
  EXPECT_EQ(Record()._Coin, 100000 - coins);
  EXPECT_EQ(Held("Item_000031"), 50 - stones);
  EXPECT_EQ(achievement_->_CurrentValue, 1);
  const qv::QVUserData saved = Saved();
  EXPECT_EQ(saved._Coin, 100000 - coins);
  // Stays false if the entry is missing from the save, so a lost sword fails as surely as an
  // unchanged one.
  bool found = false;
  for (const auto& entry : saved._Inventory)
    if (entry->_UniqueId == sword_) found = entry->_ItemData->_EnchantCount == 1;
  EXPECT_TRUE(found);

  RunSeconds(1.6);
  EXPECT_TRUE(dialog._EnchantSuccessUI->GetGameObject().ActiveSelf());
  EXPECT_FALSE(oldPicker);
  EXPECT_NE(Screens().GetComponentInChildren<EquipmentListUI>(), nullptr);
}

TEST_F(Enchanting, AFailureSpendsAndSavesAndLeavesThePiece) {
  Sword()->_Level = 1;
  Give("Item_000031", 50);
  Give("Item_000040", 3);
  Cell<qv::Enchant_DbRow, float> never(Step("Enchant_Lv_01_01"), &qv::Enchant_DbRow::_Percent, 0.0f);
  // A catalyst worth 0 is still consumed, 3 down to 2, but keeps the chance at 0, so the failure
  // is certain.
  Cell<qv::Item_DbRow, float> nothing(qv::TableRegistry::_Item_DB->GetRow("Item_000040"),
                                      &qv::Item_DbRow::_Etc_Value, 0.0f);
  EnchantUI& dialog = OpenDialog(sword_);
  dialog.UseCatalysItem();
  dialog.EnchantStart();
  EXPECT_EQ(Sword()->_EnchantCount, 0);
  EXPECT_EQ(Held("Item_000040"), 2);
  EXPECT_EQ(Saved()._Coin, Record()._Coin);
  EXPECT_LT(Record()._Coin, 100000);
  RunSeconds(1.6);
  ASSERT_TRUE(dialog._EnchantFailUI->GetGameObject().ActiveSelf());
  EXPECT_EQ(Text(dialog._EnchantFailUI->_ItemNameLabel.Get()), MyUtil::GetItemName("Weapon_000009"));
  // Trying again opens one new dialog for the same piece.
  dialog._EnchantFailUI->ReStartEnchant();
  RunFrames(1);
  EXPECT_EQ(Screens().GetComponentsInChildren<EnchantUI>().size(), 1u);
  // Only the address of the earlier dialog is compared, to show that the one found is a new
  // object.
  EXPECT_NE(Dialog(), &dialog);
}

TEST_F(Enchanting, ASecondSelectOpensNoSecondDialog) {
  OpenDialog(sword_);
  // The selection from OpenDialog still stands, so the button alone repeats the request.
  picker_->TouchSelectItemBtn();
  RunFrames(1);
  EXPECT_EQ(Screens().GetComponentsInChildren<EnchantUI>().size(), 1u);
}

class Revalue : public BlackSmithTest {
 protected:
  void SetUp() override {
    BlackSmithTest::SetUp();
    if (HasFatalFailure()) return;
    Record()._Cash = 10000;
  }
  // The dialog is opened directly, without the picker, so the id has to be set before anything is
  // read or touched.
  qv::RevalueDetailUI& OpenDialog(int uniqueId) {
    auto& dialog = Open<qv::RevalueDetailUI>(EquipmentListUI::kRevalueDetailPath);
    dialog.SetUniqueID(uniqueId);
    return dialog;
  }
  // Cuts off the fraction: a range of 0.455 counts as 45. Qualities that differ by less than a
  // whole percent can thus compare as equal.
  static int WholePercent(const ItemData& item) {
    return static_cast<int>(MyUtil::GetLevelRangeWithItemData(item) * 100.0f);
  }
};

TEST_F(Revalue, ANewQualityIsStoredAtTheTouchKeepingStepsCrystalsAndBlessing) {
  const int id = Give("Weapon_000009");
  std::shared_ptr<ItemData> piece = MyUtil::GetItemDataWithUniqueID(id);
  // Borrows the stats of a fresh item made at 0.455, which fixes the quality while the piece keeps
  // its id and slots.
  piece->_PassiveData = MyUtil::MakeNewItemData("Weapon_000009", 0.455f)->_PassiveData;
  std::shared_ptr<ItemData> enchanted = MyUtil::OverwriteEquipmentEnchant(*piece, 5);
  enchanted->_BuffPoint = 7;
  // The enchanted item is a separate object, so it has to be written back under the id before the
  // dialog sees its steps and _BuffPoint.
  MyUtil::OverwriteInventoryItem(id, enchanted);
  // A copy by value, so later changes to the stored item cannot alter the comparison.
  const ItemData old = *MyUtil::GetItemDataWithUniqueID(id);
  const int cost = MyUtil::GetConfigDB()->_Revalue_Cost;

  auto& dialog = OpenDialog(id);
  EXPECT_EQ(Text(dialog._CashCostLabel.Get()), engine::Format::N0(cost));
  dialog.TouchStartBtn();
  dialog.TouchStartBtn();  // ignored during the roll
  const std::shared_ptr<ItemData> now = MyUtil::GetItemDataWithUniqueID(id);
  EXPECT_NE(WholePercent(*now), WholePercent(old));
  EXPECT_EQ(now->_EnchantCount, 5);
  // The bonus must match five steps worked out on the new stats; carrying over the bonus of the
  // old quality would fail here.
  EXPECT_EQ(now->_EnchantATK, MyUtil::OverwriteEquipmentEnchant(*now, 5)->_EnchantATK);
  EXPECT_EQ(now->_BuffPoint, 7);
  EXPECT_EQ(now->_AdditivePassive.size(), old._AdditivePassive.size());
  EXPECT_EQ(now->_ItemCode, old._ItemCode);
  EXPECT_EQ(Record()._Cash, 10000 - cost);
  const qv::QVUserData saved = Saved();
  EXPECT_EQ(saved._Cash, 10000 - cost);
  for (const auto& entry : saved._Inventory) {
    if (entry->_UniqueId != id) continue;
    EXPECT_EQ(entry->_ItemData->_PassiveData._ATK, now->_PassiveData._ATK);
  }
  RunSeconds(2.1);
  EXPECT_FALSE(dialog._Ani->ActiveSelf());
  EXPECT_FALSE(dialog.Busy());
}

TEST_F(Revalue, ARangeThatCannotLeaveTheQualityGivesTheCashBack) {
  const int id = Give("Weapon_000009");
  std::shared_ptr<ItemData> piece = MyUtil::GetItemDataWithUniqueID(id);
  piece->_PassiveData = MyUtil::MakeNewItemData("Weapon_000009", 1.0f)->_PassiveData;
  const int atk = piece->_PassiveData._ATK;
  // The edits live until the test ends, and holding them by pointer lets the vector grow without
  // moving a Cell.
  std::vector<std::unique_ptr<Cell<qv::Gacha_DbRow, std::string>>> pool;
  for (const char* key : {"Revalue_010001", "Revalue_010002", "Revalue_010003", "Revalue_010004"})
    pool.push_back(std::make_unique<Cell<qv::Gacha_DbRow, std::string>>(
        qv::TableRegistry::_Gacha_DB->GetRow(key), &qv::Gacha_DbRow::_Get_ItemCode, std::string("100~100")));
  // The piece is already at quality 1.0 and the four pool rows can only give 100, so no roll can
  // differ from the present percent. The touch must end with cash, save and stats as before, and
  // with the dialog idle at once.
  auto& dialog = OpenDialog(id);
  dialog.TouchStartBtn();
  EXPECT_EQ(MyUtil::GetItemDataWithUniqueID(id)->_PassiveData._ATK, atk);
  EXPECT_EQ(Record()._Cash, 10000);
  EXPECT_EQ(Saved()._Cash, 10000);
  EXPECT_FALSE(dialog.Busy());
}

}  // namespace
}  // namespace itemstest
