/*
 * Checks the blacksmith's screens against the live record, the saved copy and the data tables. The
 * feeding tests select inventory entries, start the feeding and compare levels, leftover points
 * and remaining items; the others cover the level panel, the item picker's modes, the level's item
 * pool, the talk lines, the recipe badge and the auto-make rows. Tests that need exact numbers
 * overwrite table cells through CellGuard, which restores them when it leaves scope, because the
 * tables are shared by the tests that follow. Changes made directly to the record are followed by
 * a redraw or a newly opened screen before the display is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/UserMgr.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/ProgressBar.h"
#include "items/CheckMakeItem.h"
#include "items/MyItemType.h"
#include "tables/BlackSmith_Db.h"
#include "tables/ContentKeys.h"
#include "tables/Evolution_Db.h"
#include "tables/Item_Db.h"
#include "tables/TableRegistry.h"
#include "tests/items/BlackSmithFixture.h"

namespace itemstest {
namespace {

using qv::BlackSmithInfoUI;
using qv::EquipmentListUI;

// Sets a table cell for one test and puts it back.
template <class Row, class Value>
class CellGuard {
 public:
  // Table lookups hand out const rows, so the const is cast away to write the cell. The old value
  // is read in the initializer list, before the body overwrites it.
  CellGuard(const Row* row, Value Row::*field, Value value)
      : row_(const_cast<Row*>(row)), field_(field), saved_(row_->*field) {
    row_->*field_ = value;
  }
  ~CellGuard() { row_->*field_ = saved_; }
  // A copy would restore the cell a second time, possibly while the other guard is still meant to
  // hold its value.
  CellGuard(const CellGuard&) = delete;
  CellGuard& operator=(const CellGuard&) = delete;

 private:
  // Members are initialized in declaration order, and saved_ reads through row_ and field_, so it
  // has to stay last.
  Row* row_;
  Value Row::*field_;
  Value saved_;
};

const qv::Item_DbRow* ItemRow(const char* code) { return qv::TableRegistry::_Item_DB->GetRow(code); }
const qv::BlackSmith_DbRow* SmithRow(int level) {
  return qv::TableRegistry::_BlackSmith_DB->GetRow(qv::ContentKeys::BlackSmith(level));
}

// Opens the feeding screen for each test. The info component and the item picker sit on the same
// object, so tests can select through SetUniqueID directly or through the picker's slots as a
// player would.
class Feeding : public BlackSmithTest {
 protected:
  void SetUp() override {
    BlackSmithTest::SetUp();
    screen_ = &Open<BlackSmithInfoUI>(BlackSmithInfoUI::kFeedingPath);
  }
  EquipmentListUI& Picker() { return *screen_->GetComponent<EquipmentListUI>(); }
  // Finds the picker's slot showing a given inventory entry. Entries added after the list was
  // built need ShowEquipmentItemList first; null means that no slot carries the id.
  engine::GameObject* SlotOf(int uniqueId) {
    for (engine::Transform* slot : Picker()._ItemList->GetTransform().Children()) {
      auto* icon = slot->GetGameObject().GetComponentInChildren<qv::ItemIcon>(true);
      if (icon && icon->_UniqueID == uniqueId) return &slot->GetGameObject();
    }
    return nullptr;
  }
  BlackSmithInfoUI* screen_ = nullptr;
};

TEST_F(Feeding, ExpValuesRoundHalfToEven) {
  struct Case {
    const char* code;
    float value;
    int exp;
  };
  // Both values are exact ties, which float holds without error. 250.5 goes down to the even 250
  // and 251.5 goes up to the even 252, so plain half-up rounding would fail the first case.
  for (const Case& c : {Case{"Item_000042", 250.5f, 250}, Case{"Item_000043", 251.5f, 252}}) {
    CellGuard<qv::Item_DbRow, float> cell(ItemRow(c.code), &qv::Item_DbRow::_Etc_Value, c.value);
    EXPECT_EQ(screen_->GetExpPoint(Give(c.code)), c.exp) << c.code;
  }
  // Equipment gives its power points.
  const int sword = Give("Weapon_000001");
  // The expected number is computed from this very piece, so the test does not depend on what its
  // stats happen to be.
  EXPECT_EQ(screen_->GetExpPoint(sword), qv::SimpleScript::ConvertInt(qv::MyUtil::GetUniquePointWithItemData(
                                             qv::MyUtil::GetItemDataWithUniqueID(sword).get())));
}

TEST_F(Feeding, LevelUpsCarryTheRestAndSetTheNewLevelsStamina) {
  struct Case {
    int currentExp;
    float itemExp;
    int levels;
    int left;
  };
  CellGuard<qv::BlackSmith_DbRow, int> lv1(SmithRow(1), &qv::BlackSmith_DbRow::_Max_Exp, 1000);
  CellGuard<qv::BlackSmith_DbRow, int> lv2(SmithRow(2), &qv::BlackSmith_DbRow::_Max_Exp, 1000);
  // Level 3 is fixed as well because the second case ends there and _MaxExp is then expected to be
  // its need, 1000.
  CellGuard<qv::BlackSmith_DbRow, int> lv3(SmithRow(3), &qv::BlackSmith_DbRow::_Max_Exp, 1000);
  // With 1000 points needed per level, 900 + 300 = 1200 gives one level and leaves 200. From 0,
  // 2500 pays for two levels and leaves 500.
  for (const Case& c : {Case{900, 300, 1, 200}, Case{0, 2500, 2, 500}}) {
    SCOPED_TRACE(c.itemExp);
    CellGuard<qv::Item_DbRow, float> cell(ItemRow("Item_000045"), &qv::Item_DbRow::_Etc_Value, c.itemExp);
    Smith()._Level = 1;
    Smith()._MaxExp = 1000;
    // Despite its name, _CurrentMaxExp holds the points gathered at the present level; _MaxExp is
    // the amount that level needs.
    Smith()._CurrentMaxExp = c.currentExp;
    // Stamina and the list of made equipment start with values that a level-up must replace:
    // stamina becomes the new level's table value and the list is emptied.
    Smith()._Stamina = 1;
    Smith()._MakeDoneEquipmentList = {"Weapon_000001"};
    // The stack holds two, but selecting its entry once feeds a single stone, so one must be left
    // afterwards.
    const int stack = Give("Item_000045", 2);
    screen_->ShowBlackSmithInfo();
    // SetUniqueID returns true for a refusal and false when the entry was accepted.
    ASSERT_FALSE(screen_->SetUniqueID(stack));
    screen_->SendStart();
    EXPECT_EQ(Smith()._Level, 1 + c.levels);
    EXPECT_EQ(Smith()._CurrentMaxExp, c.left);
    EXPECT_EQ(Smith()._MaxExp, 1000);
    EXPECT_EQ(Smith()._Stamina, SmithRow(1 + c.levels)->_Stamina);
    EXPECT_TRUE(Smith()._MakeDoneEquipmentList.empty());
    EXPECT_EQ(Held("Item_000045"), 1);
    // The stored record is compared too, so a level-up that stayed in memory would fail.
    const qv::QVUserData saved = Saved();
    EXPECT_EQ(saved._MyBlackSmith._Level, 1 + c.levels);
    EXPECT_EQ(saved._MyBlackSmith._CurrentMaxExp, c.left);
    EXPECT_EQ(qv::MyUtil::GetItemCountFromInventory("Item_000045"), 1);
    EXPECT_EQ(screen_->_SelectCount, 0);
    // Removes the stone left over from this case; otherwise the next one would start with three
    // and end with two.
    Owner().RemoveItem("Item_000045", 1);
  }
}

TEST_F(Feeding, ItemsAfterTheTopLevelStayAndTheScreenCloses) {
  const int top = qv::MyUtil::GetBlackSmithMaxLv();
  Smith()._Level = top - 1;
  Smith()._MaxExp = BlackSmithInfoUI::GetMaxExp(top - 1);
  // The smith is 11 points short of the top level. The first item does not close that gap and the
  // second does, so the two after them must not be used up.
  Smith()._CurrentMaxExp = Smith()._MaxExp - 11;
  const std::vector<int> ids = {Give("Item_000042"), Give("Item_000047"), Give("Item_000043"),
                                Give("Item_000044")};
  screen_->ShowBlackSmithInfo();
  for (int id : ids) ASSERT_FALSE(screen_->SetUniqueID(id));
  // Taken before SendStart closes the screen. The Ref tests false once its object is destroyed,
  // which is how the closing is checked.
  engine::Ref<engine::GameObject> root = &screen_->GetGameObject();
  auto* gained = screen_->_GetExpObj->GetComponentInChildren<engine::Label>(true);
  screen_->SendStart();
  EXPECT_EQ(Smith()._Level, top);
  EXPECT_EQ(Held("Item_000042"), 0);
  EXPECT_EQ(Held("Item_000047"), 0);
  EXPECT_EQ(Held("Item_000043"), 1);
  EXPECT_EQ(Held("Item_000044"), 1);
  // Counts the full worth of the two items used, not just the 11 points that were missing.
  EXPECT_EQ(Text(gained), "Exp +3,010");
  EXPECT_FALSE(root);
}

TEST_F(Feeding, SelectionRefusesWornPiecesAndAnEleventhAndTogglesOnASecondTouch) {
  const int worn = Give("Weapon_000001");
  Wear(worn);
  std::vector<int> pieces;
  // Each shield is given separately so that the test has eleven entry ids to choose from, one more
  // than a selection can hold.
  for (int i = 0; i < 11; ++i) pieces.push_back(Give("Shield_000001"));
  // The pieces were added after the screen opened, so the list is rebuilt to give them slots.
  Picker().ShowEquipmentItemList();

  EXPECT_TRUE(screen_->SetUniqueID(worn));
  EXPECT_EQ(Alerts().back(), "Worn equipment cannot be given.");
  CloseAlerts();
  // The ten accepted pieces fill the selection, and the refused eleventh must leave the count at
  // 10.
  for (int i = 0; i < 10; ++i) ASSERT_FALSE(screen_->SetUniqueID(pieces[static_cast<std::size_t>(i)]));
  EXPECT_TRUE(screen_->SetUniqueID(pieces[10]));
  EXPECT_EQ(Alerts().back(), "You can choose up to 10 items at once.");
  EXPECT_EQ(screen_->_SelectCount, 10);

  // A second touch through the picker deselects and clears the slot's mark.
  engine::GameObject* slot = SlotOf(pieces[0]);
  ASSERT_NE(slot, nullptr);
  Picker().TouchItem(slot);
  EXPECT_EQ(screen_->_SelectCount, 9);
  EXPECT_FALSE(slot->GetTransform().Find("Select")->GetGameObject().ActiveSelf());
  EXPECT_FALSE(Picker()._SelectItemSprite->ActiveSelf());
  engine::GameObject* eleventh = SlotOf(pieces[10]);
  // Deselecting one piece brought the count to 9, so the piece refused earlier now fits.
  Picker().TouchItem(eleventh);
  EXPECT_EQ(screen_->_SelectCount, 10);
  EXPECT_TRUE(eleventh->GetTransform().Find("Select")->GetGameObject().ActiveSelf());
}

TEST_F(Feeding, AnEntryGoneSinceItsSelectionGivesAndRemovesNothing) {
  const int a = Give("Item_000042");
  const int b = Give("Item_000043");
  ASSERT_FALSE(screen_->SetUniqueID(a));
  ASSERT_FALSE(screen_->SetUniqueID(b));
  // The entry disappears between selection and start. Only the second stone may count, and its 30
  // points are the whole gain.
  Owner().RemoveItem(a, 1);
  Smith()._CurrentMaxExp = 0;
  screen_->SendStart();
  EXPECT_EQ(Smith()._CurrentMaxExp, 30);
  EXPECT_EQ(Held("Item_000043"), 0);
}

TEST_F(Feeding, NothingSelectedOrANeedOfZeroChangesNothing) {
  // Starting with an empty selection must answer with an alert.
  screen_->SendStart();
  ASSERT_FALSE(Alerts().empty());
  EXPECT_EQ(Alerts().back(), "Choose the items to give.");
  CellGuard<qv::BlackSmith_DbRow, int> lv1(SmithRow(1), &qv::BlackSmith_DbRow::_Max_Exp, 0);
  // Table and record both get a need of 0. Five gathered points would satisfy it at every step, so
  // the level check has to treat zero as no level-up at all.
  Smith()._MaxExp = 0;
  Smith()._CurrentMaxExp = 5;
  screen_->CheckBlackSmithLevelUp();
  EXPECT_EQ(Smith()._Level, 1);
  EXPECT_EQ(Smith()._CurrentMaxExp, 5);
}

TEST_F(BlackSmithTest, LevelPanelShowsTheShareOrTheTop) {
  auto& panel = Open<BlackSmithInfoUI>(BlackSmithInfoUI::kFeedingPath);
  CellGuard<qv::BlackSmith_DbRow, int> lv1(SmithRow(1), &qv::BlackSmith_DbRow::_Max_Exp, 1000);
  // 333 of 1,000 fills the bar to 0.333 and is shown as 33%.
  Smith()._CurrentMaxExp = 333;
  panel.ShowBlackSmithInfo();
  EXPECT_EQ(Text(panel._LvLabel.Get()), "Lv.1");
  EXPECT_EQ(Text(panel._CurrentExpLabel.Get()), "(333/1,000)");
  EXPECT_FLOAT_EQ(panel._ExpProgressBar->Value(), 0.333f);
  EXPECT_EQ(Text(panel._ExpPercentLabel.Get()), "33%");

  const int top = qv::MyUtil::GetBlackSmithMaxLv();
  // The test leaves the 333 points in the record, yet at the top level the panel must show a full
  // bar and no fraction.
  Smith()._Level = top;
  panel.ShowBlackSmithInfo();
  EXPECT_EQ(Text(panel._LvLabel.Get()), "Lv." + std::to_string(top) + " (Max)");
  EXPECT_EQ(Text(panel._CurrentExpLabel.Get()), "(Max)");
  EXPECT_FLOAT_EQ(panel._ExpProgressBar->Value(), 1.0f);
  EXPECT_EQ(Text(panel._ExpPercentLabel.Get()), "100%");
}

TEST_F(BlackSmithTest, EnteringKeepsAPendingRecipe) {
  // SetUp has already entered the scene once, so a recipe must exist by now. Entering again has to
  // keep both its result and its needed amount instead of drawing another.
  const qv::MakeItemData pending = Smith()._MakeItemData;
  ASSERT_FALSE(pending._ResultItemCode.empty());
  LoadSceneNow(std::string(qv::BlackSmithScene::kName));
  RunFrames(2);
  EXPECT_EQ(Smith()._MakeItemData._ResultItemCode, pending._ResultItemCode);
  EXPECT_EQ(Smith()._MakeItemData._MaxBP, pending._MaxBP);
}

TEST_F(BlackSmithTest, PickerModesListAndRefuseAsTheirScreenNeeds) {
  const int worn = Give("Weapon_000001");
  Wear(worn);
  const int ring = Give("Accessori_000001");
  const int stones = Give("Item_000042", 7);
  Give("Item_000001", 3);
  // Slot objects are named after their item codes. The names are sorted because the test cares
  // which items are listed, not in what order.
  const auto listed = [](EquipmentListUI& picker) {
    std::vector<std::string> names;
    for (engine::Transform* slot : picker._ItemList->GetTransform().Children())
      names.push_back(slot->GetGameObject().Name());
    std::sort(names.begin(), names.end());
    return names;
  };

  auto& evolution = *EquipmentListUI::BuildPicker("Evolution", EquipmentListUI::kEvolution, 500)
                         .GetComponent<EquipmentListUI>();
  RunFrames(1);
  // The evolution picker offers just the weapon; the ring, the stones and Item_000001 are left
  // out.
  EXPECT_EQ(listed(evolution), std::vector<std::string>{"Weapon_000001"});

  auto& smithList = Open<EquipmentListUI>(BlackSmithInfoUI::kFeedingPath);
  // Feeding also takes the ring and the stones, while Item_000001 stays out although it is held.
  EXPECT_EQ(listed(smithList),
            (std::vector<std::string>{"Accessori_000001", "Item_000042", "Weapon_000001"}));
  for (engine::Transform* slot : smithList._ItemList->GetTransform().Children()) {
    auto* icon = slot->GetGameObject().GetComponentInChildren<qv::ItemIcon>(true);
    auto* button = slot->GetGameObject().GetComponent<engine::Button>();
    // Worn pieces are still listed for feeding, but dimmed and with their button disabled.
    EXPECT_EQ(icon->_HalfHideOn, icon->_UniqueID == worn);
    EXPECT_EQ(button->IsEnabled(), icon->_UniqueID != worn);
    if (icon->_UniqueID == stones) {
      EXPECT_EQ(icon->_ItemCountLabel->PlainText(), "x7");
    }
  }
  (void)ring;

  // Reforge wants level 3; evolution wants the row's enchant count.
  auto& reforge = *EquipmentListUI::BuildPicker("Reforge", EquipmentListUI::kReforge, 500)
                       .GetComponent<EquipmentListUI>();
  RunFrames(1);
  std::shared_ptr<qv::ItemData> sword = qv::MyUtil::GetItemDataWithUniqueID(worn);
  sword->_Level = 2;
  // Touching a slot marks the piece and the select button confirms it, the two steps a player
  // takes.
  reforge.TouchItem(&reforge._ItemList->GetTransform().GetChild(0)->GetGameObject());
  reforge.TouchSelectItemBtn();
  EXPECT_EQ(Alerts().back(), qv::MyUtil::GetLocalizeTextWithKey("Reforege_Err_1"));
  CloseAlerts();

  // The sword was set to level 2 above, so this is the row its evolution must consult.
  const auto* row = qv::TableRegistry::_Evolution_DB->GetRow("Weapon_Lv_2");
  ASSERT_NE(row, nullptr);
  CellGuard<qv::Evolution_DbRow, int> need(row, &qv::Evolution_DbRow::_Need_Enchant_Value, 5);
  // Four enchants are one short of the five set in the guarded cell, and that needed number must
  // also appear in the message.
  sword->_EnchantCount = 4;
  evolution.ShowEquipmentItemList();
  evolution.TouchItem(&evolution._ItemList->GetTransform().GetChild(0)->GetGameObject());
  evolution.TouchSelectItemBtn();
  EXPECT_EQ(Alerts().back(), qv::MyUtil::GetLocalizeTextWithKey("No_Evol_01", "5"));
}

TEST_F(BlackSmithTest, LevelPoolListSharesTheWholePoolsWeight) {
  // Set before the panel opens, so that the finished mark is there when its slots are built. One
  // listed piece must give exactly one mark.
  Smith()._MakeDoneEquipmentList = {"Shield_000001"};
  auto& info = Open<qv::BlackSmithLvUpInfo>(qv::BlackSmithLvUpInfo::kPath);
  const std::vector<std::string> pool = qv::MyUtil::GetGachaItemCodeList("BlackSmith_Lv1");
  ASSERT_EQ(info._Grid->GetTransform().ChildCount(), static_cast<int>(pool.size()));
  int done = 0;
  for (engine::Transform* slot : info._Grid->GetTransform().Children()) {
    // The 25.0% follows from the weights in the pool's table rows and has to change with them.
    EXPECT_EQ(Text(slot->Find("Percent")->GetGameObject().GetComponent<engine::Label>()), "25.0%");
    if (slot->Find("Done")->GetGameObject().ActiveSelf()) ++done;
  }
  EXPECT_EQ(done, 1);
  // Weapons first, then shields; the kind mark of each.
  engine::Transform* first = info._Grid->GetTransform().GetChild(0);
  EXPECT_TRUE(first->Find("Type/Weapon")->GetGameObject().ActiveSelf());
  EXPECT_FALSE(first->Find("Type/Shield")->GetGameObject().ActiveSelf());
}

TEST_F(BlackSmithTest, TheSmithAndThePotSpeakTheirLines) {
  qv::BlackSmithUI& hub = *qv::BlackSmithUI::Singleton;
  hub.TouchBlackSmith();
  const std::string smith = hub._NpcTalk->_TextLabel->Text();
  // Searching backwards from position 0 can match only at the very start, so npos means that the
  // text does not begin with the raw key and was really translated.
  EXPECT_EQ(smith.rfind("BlackSmith_Touch_Talk_", 0), std::string::npos) << smith;
  EXPECT_TRUE(hub._NpcTalk->_UI->ActiveSelf());
  hub.TouchPot();
  EXPECT_TRUE(hub._PotTalk->_UI->ActiveSelf());
  EXPECT_EQ(hub._PotTalk->_TextLabel->Text().find(qv::MyUtil::kMissingKeyNote), std::string::npos);
}

// Builds the recipe badge on an object of its own and reads it back as a plain string, in which an
// empty text stands for a hidden badge.
class Badge : public BlackSmithTest {
 protected:
  qv::CheckMakeItem& Make() {
    engine::GameObject& host = engine::GameObject::Create("BlackSmithBtn");
    qv::CheckMakeItem& check = qv::CheckMakeItem::AddTo(host);
    RunFrames(1);
    return check;
  }
  static std::string Shown(qv::CheckMakeItem& check) {
    if (!check._MakeItemAlert->ActiveSelf()) return "";
    return check._MakeItemAlert->GetComponentInChildren<engine::Label>()->Text();
  }
};

TEST_F(Badge, TellsHowFarTheStonesCoverTheRecipe) {
  struct Case {
    int stamina;
    int stones;
    int need;
    const char* shown;
    bool staysAfterTenSeconds;
  };
  for (const Case& c :
       {Case{2, 30, 40, "75%", false}, Case{2, 50, 40, "100%", true}, Case{2, 2, 3, "67%", false},
        Case{2, 5, 8, "63%", false}, Case{0, 30, 40, "", false}}) {
    SCOPED_TRACE(c.shown);
    // The record outlives each case, so leftover stones are removed before the exact number is
    // given. The guard avoids a removal of zero.
    if (Held("Item_000020") > 0) Owner().RemoveItem("Item_000020", Held("Item_000020"));
    Give("Item_000020", c.stones);
    Smith()._Stamina = c.stamina;
    Smith()._MakeItemData._MaxBP = c.need;
    // The badge is created after stamina, stones and need are in place.
    qv::CheckMakeItem& check = Make();
    RunSeconds(0.3);
    EXPECT_EQ(Shown(check), c.shown);
    RunSeconds(10.0);
    EXPECT_EQ(Shown(check), c.staysAfterTenSeconds ? c.shown : "");
    engine::Destroy(&check.GetGameObject());
  }
}

TEST_F(BlackSmithTest, AutoMakeRowsOpenTheItemOnlyAfterASuccess) {
  auto& row = Open<qv::AutoMakeSlot>(qv::AutoMakeSlot::kPath);
  // A row that has not been given an item must ignore the touch.
  row.TouchBtn();
  EXPECT_EQ(Screens().GetComponentInChildren<qv::ItemInfoUI>(), nullptr);
  std::shared_ptr<qv::ItemData> sword = qv::MyUtil::MakeNewItemData("Weapon_000001", 0.5f);
  row.SetItemData(sword);
  EXPECT_EQ(Text(row._ItemNameLabel.Get()), qv::MyUtil::GetItemName("Weapon_000001"));
  EXPECT_EQ(row._ItemIcon->_ItemData, sword);
  row.TouchBtn();
  auto* popup = Screens().GetComponentInChildren<qv::ItemInfoUI>();
  ASSERT_NE(popup, nullptr);
  // The popup must show the very item the row holds, not an equal one made anew.
  EXPECT_EQ(popup->_ItemData, sword);
}

}  // namespace
}  // namespace itemstest
