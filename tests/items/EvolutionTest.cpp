/*
 * Plays evolution and material exchange through their screens and follows what is spent, kept and
 * saved. The evolution tests build a piece with its enchants and materials, choose it in the
 * picker and then trace quality, crystals and leftovers into the result. The exchange tests fix
 * the costs, choose a material and press the button. Refusals are judged by what stays untouched
 * as well as by the alert. Looped cases share one record, so each pass resets what it depends on
 * and removes its screen before the next one looks for its own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/UserMgr.h"
#include "engine/object/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "items/ChangeEvolItemUI.h"
#include "items/EvolutionDetailUI.h"
#include "items/InventoryData.h"
#include "meta/MessageUI.h"
#include "tables/Config_Db.h"
#include "tables/Evolution_Db.h"
#include "tables/Gacha_Db.h"
#include "tables/TableRegistry.h"
#include "tests/items/BlackSmithFixture.h"
#include "tests/items/TableCellEdit.h"

namespace itemstest {
namespace {

using qv::ChangeEvolItemUI;
using qv::EquipmentListUI;
using qv::EvolutionDetailUI;
using qv::ItemData;
using qv::MyUtil;

// Gives null for a missing root, a missing path or an object without a Label, so a test can pass
// on a panel it has not checked.
engine::Label* LabelAt(engine::GameObject* root, std::string_view path) {
  engine::Transform* found = root ? root->GetTransform().Find(path) : nullptr;
  return found ? found->GetGameObject().GetComponent<engine::Label>() : nullptr;
}

std::string Localized(std::string_view key) { return MyUtil::GetLocalizeTextWithKey(key); }

// Fixture for evolution: pieces get exactly the materials their table row asks for, so a complete
// evolution should leave none of them over.
class Evolving : public BlackSmithTest {
 protected:
  void BeforeStart() override {
    BlackSmithTest::BeforeStart();
    qv::MessageUI::RegisterTemplates();
  }
  void SetUp() override {
    BlackSmithTest::SetUp();
    if (HasFatalFailure()) return;
    Record()._Coin = 1000000;
  }
  // A piece with that many enchants and the row's materials, less `shortA` of material A.
  int Piece(const std::string& code, int enchants, int shortA = 0) {
    const int id = Give(code);
    // The enchanted item is a separate object and has to be stored under the same id, or the
    // picker would still see a piece without enchants.
    MyUtil::OverwriteInventoryItem(
        id, MyUtil::OverwriteEquipmentEnchant(*MyUtil::GetItemDataWithUniqueID(id), enchants));
    // The needs come from the row of the piece as now stored, so tests name only the piece and not
    // its costs.
    const qv::Evolution_DbRow* row = qv::TableRegistry::_Evolution_DB->GetRow(
        MyUtil::GetEvolutionCode(*MyUtil::GetItemDataWithUniqueID(id)));
    EXPECT_NE(row, nullptr) << code;
    // A function that returns a value cannot use ASSERT, so the missing row is reported above and
    // the function leaves before reading it.
    if (row == nullptr) return id;
    // Adds no entry when the shortage uses up the whole need; an entry with a count of 0 would
    // disturb tests that count slots.
    if (row->_Need_Item_A_Count - shortA > 0)
      Owner().AddItemToInventory(row->_Need_Item_A_Code, row->_Need_Item_A_Count - shortA);
    Owner().AddItemToInventory(row->_Need_Item_B_Code, row->_Need_Item_B_Count);
    return id;
  }
  // Through the picker, as the player chooses the piece.
  EvolutionDetailUI* Choose(int uniqueId) {
    // Opens a fresh picker on each call, touches the slot with the id and confirms. The caller
    // gets null when the picker refuses the piece, which is how the refusal tests read the
    // outcome.
    auto& picker = Open<EquipmentListUI>(EvolutionDetailUI::kPickerPath);
    for (engine::Transform* slot : picker._ItemList->GetTransform().Children()) {
      auto* icon = slot->GetGameObject().GetComponentInChildren<qv::ItemIcon>(true);
      if (icon && icon->_UniqueID == uniqueId) picker.TouchItem(&slot->GetGameObject());
    }
    picker.TouchSelectItemBtn();
    RunFrames(1);
    return Screens().GetComponentInChildren<EvolutionDetailUI>();
  }
  // Code and ATK are enough to tell two crystals apart when slots are compared as a whole.
  static qv::AdditivePassive Crystal(const std::string& code, int atk) {
    qv::AdditivePassive slot;
    slot._ItemCode = code;
    slot._Passive._IncATK = atk;
    return slot;
  }
  // The four entries of the level-4 weapon pool all give that code.
  std::vector<std::unique_ptr<Cell<qv::Gacha_DbRow, std::string>>> PoolOf(const std::string& code) {
    // Whichever row the draw hits, the result is then the same. The caller keeps the returned
    // vector in a local, so the edits live through the evolution. An empty code makes a pool that
    // yields no item.
    std::vector<std::unique_ptr<Cell<qv::Gacha_DbRow, std::string>>> pool;
    for (const char* key :
         {"Evol_Weapon_Lv_40001", "Evol_Weapon_Lv_40002", "Evol_Weapon_Lv_40003", "Evol_Weapon_Lv_40004"})
      pool.push_back(std::make_unique<Cell<qv::Gacha_DbRow, std::string>>(
          qv::TableRegistry::_Gacha_DB->GetRow(key), &qv::Gacha_DbRow::_Get_ItemCode, code));
    return pool;
  }
  // Searches from the back and skips whatever is not equipment, such as a crystal returned after
  // the result. Null means no equipment is held.
  std::shared_ptr<ItemData> NewestPiece() {
    for (auto it = Record()._Inventory.rbegin(); it != Record()._Inventory.rend(); ++it)
      if (qv::IsEquipment((*it)->_ItemData->_ItemType)) return (*it)->_ItemData;
    return nullptr;
  }
};

TEST_F(Evolving, ShortMaterialsShowRedAndSpendNothing) {
  // One short of the 5 needed of material A, while B is complete, so only the first label may turn
  // red.
  const int id = Piece("Weapon_000001", 4, 1);
  EvolutionDetailUI* dialog = Choose(id);
  ASSERT_NE(dialog, nullptr);
  engine::Label* a = LabelAt(dialog->_NeedItem.Get(), "A/Value");
  engine::Label* b = LabelAt(dialog->_NeedItem.Get(), "B/Value");
  EXPECT_EQ(Text(a), "(4/5)");
  EXPECT_EQ(a->GetColor(), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(Text(b), "(5/5)");
  EXPECT_NE(b->GetColor(), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(Text(dialog->_CoinCostLabel.Get()), "20,000");

  dialog->StartEvolution();
  RunFrames(1);
  // Comparing the whole list also shows that a single alert came up, not just that the right one
  // is among them.
  EXPECT_EQ(Alerts(), std::vector<std::string>{Localized("No_Evol_02")});
  EXPECT_EQ(Record()._Coin, 1000000);
  EXPECT_EQ(Held("Item_000060"), 4);
  EXPECT_EQ(Held("Item_000061"), 5);
  EXPECT_TRUE(MyUtil::GetItemDataWithUniqueID(id));
  EXPECT_TRUE(dialog->_UI_A->ActiveSelf());
}

TEST_F(Evolving, TooFewEnchantsOrTheLastLevelNeverOpenTheDialog) {
  const int weak = Piece("Weapon_000001", 3);
  EXPECT_EQ(Choose(weak), nullptr);
  EXPECT_EQ(Alerts(), std::vector<std::string>{MyUtil::GetLocalizeTextWithKey("No_Evol_01", "4")});
  // The next check compares the complete alert list, so the first refusal has to be cleared away.
  CloseAlerts();
  // Given without Piece, which expects to find an evolution row for what it builds.
  const int top = Give("Weapon_000020");
  EXPECT_EQ(Choose(top), nullptr);
  EXPECT_EQ(Alerts(), std::vector<std::string>{Localized("No_Evol_03")});
}

TEST_F(Evolving, TheResultKeepsQualityAndCrystalsLosesStepsAndIsSavedOnce) {
  struct Case {
    bool firstFilled;
    bool secondFilled;
  };
  // The second case leaves slot 0 empty and fills slot 1. A transfer that closed the gap would
  // pass the first case and fail this one.
  for (const Case& c : {Case{true, true}, Case{false, true}}) {
    SCOPED_TRACE(testing::Message() << c.firstFilled << c.secondFilled);
    // The first pass spends coins, so the balance is restored for the exact cost check.
    Record()._Coin = 1000000;
    const int id = Piece("Weapon_000015", 10);
    std::shared_ptr<ItemData> piece = MyUtil::GetItemDataWithUniqueID(id);
    piece->_PassiveData = MyUtil::MakeNewItemData("Weapon_000015", 0.567f)->_PassiveData;
    ASSERT_EQ(piece->_AdditivePassive.size(), 2u);
    if (c.firstFilled) piece->_AdditivePassive[0] = Crystal("Crystal_010101", 5);
    if (c.secondFilled) piece->_AdditivePassive[1] = Crystal("Crystal_010201", 7);
    // Copied before the evolution, because the piece is gone afterwards.
    const std::vector<qv::AdditivePassive> slots = piece->_AdditivePassive;
    // Quality carries over in whole percents: a range of 0.567 is cut to 56 and passed on as 0.56.
    // The ATK check below builds its reference item from that cut value.
    const float point =
        static_cast<float>(static_cast<int>(MyUtil::GetLevelRangeWithItemData(*piece) * 100.0f)) * 0.01f;
    // A worn piece must also leave the character's equipment, which the loop over _Equip_Item
    // checks by its id.
    Wear(id);
    EvolutionDetailUI* dialog = Choose(id);
    ASSERT_NE(dialog, nullptr);

    dialog->StartEvolution();
    dialog->StartEvolution();  // the piece is gone: a second press does nothing
    EXPECT_FALSE(MyUtil::GetItemDataWithUniqueID(id));
    const std::shared_ptr<ItemData> result = dialog->_ResultItemData;
    ASSERT_TRUE(result);
    EXPECT_EQ(result->_Level, 5);
    EXPECT_EQ(result->_PassiveData._ATK,
              MyUtil::MakeNewItemData(result->_ItemCode, point)->_PassiveData._ATK);
    EXPECT_EQ(result->_EnchantCount, 0);
    EXPECT_EQ(result->_EnchantATK, 0);
    EXPECT_EQ(result->_AdditivePassive, slots);
    // Compares pointers: the result shown in the dialog has to be the very object held in the
    // inventory, not an equal copy.
    EXPECT_EQ(NewestPiece(), result);
    // 320,000 is taken once although StartEvolution ran twice.
    EXPECT_EQ(Record()._Coin, 1000000 - 320000);
    EXPECT_EQ(Held("Item_000060"), 0);
    EXPECT_EQ(Held("Item_000061"), 0);
    for (const auto& worn : Record()._CharList[0]->_Equip_Item) EXPECT_NE(worn->_UniqueId, id);

    const qv::QVUserData saved = Saved();
    EXPECT_EQ(saved._Coin, 1000000 - 320000);
    // The result is recognised by code and slots. The result of the first pass may still be in the
    // save, but its slots are both filled, so it cannot satisfy the second pass.
    bool stored = false;
    for (const auto& entry : saved._Inventory) {
      EXPECT_NE(entry->_UniqueId, id);
      stored = stored || (entry->_ItemData->_ItemCode == result->_ItemCode &&
                          entry->_ItemData->_AdditivePassive == slots);
    }
    EXPECT_TRUE(stored);

    // The first panel goes at the touch, whereas the result panel needs the pot's time to run out.
    // The extra 0.1 seconds steps past that limit.
    EXPECT_FALSE(dialog->_UI_A->ActiveSelf());
    RunSeconds(EvolutionDetailUI::kPotSeconds + 0.1);
    EXPECT_TRUE(dialog->_UI_B->ActiveSelf());
    EXPECT_TRUE(dialog->_ItemInfoBtn->ActiveSelf());
    EXPECT_EQ(Text(LabelAt(dialog->_ResultItemPos.Get(), "Name")), MyUtil::GetItemName(*result));
    // Closes this dialog, so the next pass finds its own when it searches the screens.
    dialog->Done();
    RunFrames(1);
  }
}

TEST_F(Evolving, ASmallerResultKeepsWhatFitsAndReturnsTheRest) {
  struct Case {
    bool full;
  };
  for (const Case& c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.full);
    // Entry and message counts are checked exactly, so nothing from the former pass may remain.
    Record()._Inventory.clear();
    Record()._MessageList.clear();
    const auto pool = PoolOf("Weapon_000011");
    const int id = Piece("Weapon_000015", 10);
    std::shared_ptr<ItemData> piece = MyUtil::GetItemDataWithUniqueID(id);
    piece->_AdditivePassive = {Crystal("Crystal_010101", 5), Crystal("Crystal_010201", 7)};
    // Full once the result is in: the two material stacks go, the result takes the piece's place.
    Record()._CurrentInventorySlotCount = c.full ? static_cast<int>(Record()._Inventory.size()) - 2 : 100;
    // In the full case the piece and one stack of each material make 3 entries, and 3 - 2 leaves 1
    // slot. After the evolution the result fills that slot, so the crystal left over has to go to
    // the message list instead.
    EvolutionDetailUI* dialog = Choose(id);
    ASSERT_NE(dialog, nullptr);
    dialog->StartEvolution();
    const std::shared_ptr<ItemData> result = dialog->_ResultItemData;
    ASSERT_TRUE(result);
    // Two crystals meet a single slot: the first one stays in the piece and the second is handed
    // back.
    ASSERT_EQ(result->_AdditivePassive.size(), 1u);
    EXPECT_EQ(result->_AdditivePassive[0], Crystal("Crystal_010101", 5));
    EXPECT_EQ(Held("Crystal_010201"), c.full ? 0 : 1);
    EXPECT_EQ(Record()._MessageList.size(), c.full ? 1u : 0u);
    if (c.full && !Record()._MessageList.empty()) {
      EXPECT_EQ(Record()._MessageList[0]->_ItemData->_ItemCode, "Crystal_010201");
    }
    // The dialog is removed without waiting for the effect, since what is checked here was settled
    // at the touch.
    engine::Destroy(&dialog->GetGameObject());
    RunFrames(1);
  }
}

TEST_F(Evolving, AnEmptyPoolRefusesBeforeAnythingIsSpent) {
  // Held in a local so the edited rows stay in force until the test ends.
  const auto pool = PoolOf("");
  const int id = Piece("Weapon_000015", 10);
  EvolutionDetailUI* dialog = Choose(id);
  ASSERT_NE(dialog, nullptr);
  dialog->StartEvolution();
  EXPECT_TRUE(MyUtil::GetItemDataWithUniqueID(id));
  EXPECT_EQ(Record()._Coin, 1000000);
  // 20 is the full amount Piece supplied for this item, so the draw must have been tried before
  // any material was taken.
  EXPECT_EQ(Held("Item_000060"), 20);
  EXPECT_TRUE(dialog->_UI_A->ActiveSelf());
}

// Fixture for the exchange, with coins for five exchanges at the fixed fee of 1000.
class Exchanging : public BlackSmithTest {
 protected:
  void BeforeStart() override {
    BlackSmithTest::BeforeStart();
    qv::MessageUI::RegisterTemplates();
  }
  void SetUp() override {
    BlackSmithTest::SetUp();
    if (HasFatalFailure()) return;
    // Read in order as material paid, items received, fee items and coins: 10 buys 5 for 2 fee
    // items and 1,000 coins. Created here and not with the fixture object, because the config row
    // has to be available first.
    costs_ = std::make_unique<Cell<qv::Config_DbRow, std::vector<int>>>(
        MyUtil::GetConfigDB(), &qv::Config_DbRow::_Change_Evol_Item_Cost, std::vector<int>{10, 5, 2, 1000});
    Record()._Coin = 5000;
  }
  ChangeEvolItemUI& Screen() { return Open<ChangeEvolItemUI>(ChangeEvolItemUI::kPath); }
  // Slots are found by item code, so the material must be held before the screen is opened. The
  // ASSERT leaves only this helper; the calling test goes on.
  void Choose(ChangeEvolItemUI& screen, const std::string& code) {
    engine::Transform* slot = screen._ItemList->GetTransform().Find(code);
    ASSERT_NE(slot, nullptr) << code;
    screen.TouchItem(&slot->GetGameObject());
  }

  std::unique_ptr<Cell<qv::Config_DbRow, std::vector<int>>> costs_;
};

TEST_F(Exchanging, BeforeAChoiceTheCostsShowAndShortCountsAreRed) {
  Give("Item_000048", 3);
  ChangeEvolItemUI& screen = Screen();
  EXPECT_EQ(Text(screen._CoinLabel.Get()), "1,000");
  // The shortage is marked by a colour tag inside the text, unlike the evolution dialog, which
  // colours the label itself.
  EXPECT_EQ(Text(screen._ItemA_CountLabel.Get()), "[FF3333](0/10)");
  EXPECT_EQ(Text(screen._ItemB_CountLabel.Get()), "(3/2)");
  EXPECT_TRUE(screen._NoItemInfo->ActiveSelf());
  EXPECT_FALSE(screen._ChangeBtn->IsEnabled());
}

TEST_F(Exchanging, TwelveForFiveIsPaidAndSaved) {
  Give("Item_000060", 12);
  Give("Item_000048", 3);
  ChangeEvolItemUI& screen = Screen();
  EXPECT_FALSE(screen._NoItemInfo->ActiveSelf());
  Choose(screen, "Item_000060");
  EXPECT_EQ(screen._ResultItemCode, "Item_000061");
  EXPECT_TRUE(screen._ChangeBtn->IsEnabled());
  EXPECT_EQ(Text(screen._ItemA_CountLabel.Get()), "(12/10)");
  // 12 - 10 leaves 2 of the material and 3 - 2 leaves 1 fee item, with 5,000 - 1,000 coins
  // remaining.
  screen.TouchChangeBtn();
  EXPECT_EQ(Held("Item_000061"), 5);
  EXPECT_EQ(Held("Item_000060"), 2);
  EXPECT_EQ(Held("Item_000048"), 1);
  EXPECT_EQ(Record()._Coin, 4000);
  const qv::QVUserData saved = Saved();
  EXPECT_EQ(saved._Coin, 4000);
  // Adds up all entries of the result, so the check does not depend on how the stacks are split.
  int stored = 0;
  for (const auto& entry : saved._Inventory)
    if (entry->_ItemData->_ItemCode == "Item_000061") stored += entry->_Count;
  EXPECT_EQ(stored, 5);
  // The chosen material stays selected after the exchange and its label is renewed at once: 2 of
  // 10 is now too few.
  EXPECT_EQ(screen._EquipItemCode, "Item_000060");
  EXPECT_EQ(Text(screen._ItemA_CountLabel.Get()), "[FF3333](2/10)");
}

TEST_F(Exchanging, TheOtherMaterialIsTheResult) {
  Give("Item_000061", 10);
  ChangeEvolItemUI& screen = Screen();
  Choose(screen, "Item_000061");
  EXPECT_EQ(screen._EquipItemCode, "Item_000061");
  EXPECT_EQ(screen._ResultItemCode, "Item_000060");
}

TEST_F(Exchanging, RefusalsSpendNothing) {
  // Each case breaks a single condition while the others hold, so the alert can be traced to that
  // condition.
  struct Case {
    const char* what;
    int material;
    int fee;
    bool fullInventory;
    bool resultAtLimit;
    std::string alert;
  };
  const std::string feeName = MyUtil::GetItemName("Item_000048");
  const Case cases[] = {
      {"nine of ten", 9, 2, false, false, Localized("Change_Evol_Err_02")},
      {"one fee of two", 10, 1, false, false, MyUtil::GetLocalizeTextWithKey("Change_Evol_Err_01", feeName)},
      {"full inventory", 10, 2, true, false, Localized("EmptyCount_Err_01")},
      {"result stack at its limit", 10, 2, false, true, Localized("EmptyCount_Err_01")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Entries, coins and slots are set anew for each case, since the full-inventory case shrinks
    // the slot count.
    Record()._Inventory.clear();
    Record()._Coin = 5000;
    Record()._CurrentInventorySlotCount = 100;
    Give("Item_000060", c.material);
    Give("Item_000048", c.fee);
    const int limit = MyUtil::GetInventoryStackLimit("Item_000061");
    // Slots are still free in this case, so the refusal comes from the result's own stack limit.
    if (c.resultAtLimit) Give("Item_000061", limit);
    // The slot count equals the entries held. Paying 10 of 10 would free a slot, yet the exchange
    // is refused: room is judged as it stands before payment.
    if (c.fullInventory) Record()._CurrentInventorySlotCount = static_cast<int>(Record()._Inventory.size());
    ChangeEvolItemUI& screen = Screen();
    Choose(screen, "Item_000060");
    screen.TouchChangeBtn();
    RunFrames(1);
    EXPECT_EQ(Alerts(), std::vector<std::string>{c.alert});
    EXPECT_EQ(Held("Item_000060"), c.material);
    EXPECT_EQ(Held("Item_000048"), c.fee);
    EXPECT_EQ(Held("Item_000061"), c.resultAtLimit ? limit : 0);
    EXPECT_EQ(Record()._Coin, 5000);
    // Alerts and screen go before the next case, which compares the full alert list and opens a
    // screen of its own.
    CloseAlerts();
    engine::Destroy(&screen.GetGameObject());
    RunFrames(1);
  }
}

}  // namespace
}  // namespace itemstest
