/*
 * Plays the crafting screen as a player would: open it, press a button, let time run, then compare
 * the live record with the saved one. The outcome of a craft is settled at the press, and the
 * effect that follows only shows it; hence most checks on stones, coins and recipe come before any
 * time is run. Stamina makes a craft certain, and without it the smith row's probability decides,
 * so tests choose the outcome by setting those two values. Costs of newly drawn recipes come from
 * the same row, which is edited for the length of a test.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/UserMgr.h"
#include "engine/platform/Ads.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/ProgressBar.h"
#include "tables/BlackSmith_Db.h"
#include "tables/ContentKeys.h"
#include "tables/TableRegistry.h"
#include "tests/items/BlackSmithFixture.h"

namespace itemstest {
namespace {

using qv::MakeItemUI;

// Sets a smith row's cell for one test and puts it back.
template <class Value>
class SmithCell {
 public:
  // The member pointer lets one class serve cells of different types, such as the float
  // probability and the string costs. The registry hands out const rows, hence the cast.
  SmithCell(int level, Value qv::BlackSmith_DbRow::*field, Value value)
      : row_(const_cast<qv::BlackSmith_DbRow*>(
            qv::TableRegistry::_BlackSmith_DB->GetRow(qv::ContentKeys::BlackSmith(level)))),
        field_(field),
        saved_(row_->*field) {
    row_->*field_ = value;
  }
  // Runs on each way out of the test, including a failed ASSERT, so the shared table does not
  // carry the edited value into the next test.
  ~SmithCell() { row_->*field_ = saved_; }
  // A copy would write the old value back when it is destroyed, while the test still relies on the
  // new one.
  SmithCell(const SmithCell&) = delete;
  SmithCell& operator=(const SmithCell&) = delete;

 private:
  // The order of these members matters: they are initialised as declared, and saved_ reads through
  // row_ and field_.
  qv::BlackSmith_DbRow* row_;
  Value qv::BlackSmith_DbRow::*field_;
  Value saved_;
};

class Crafting : public BlackSmithTest {
 protected:
  void SetUp() override {
    BlackSmithTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be asked
    // about here before the record is touched.
    if (HasFatalFailure()) return;
    Record()._Coin = 100000;
    Smith()._Stamina = 5;
    // Replaces whatever recipe the smith started with by a fixed one: 4 stones, 500 coins and a
    // weapon.
    Smith()._MakeItemData = {};
    Smith()._MakeItemData._MaxBP = 4;
    Smith()._MakeItemData._Cost = 500;
    Smith()._MakeItemData._ResultItemCode = "Weapon_000001";
  }
  void TearDown() override {
    // The outcome is kept outside the fixture and would reach later tests, so it returns to
    // Complete.
    engine::Ads::SetRewardedOutcome(engine::AdNetwork::Primary, engine::AdOutcome::Complete);
    BlackSmithTest::TearDown();
  }
  MakeItemUI& OpenScreen() { return Open<MakeItemUI>(MakeItemUI::kPath); }
  static std::string TextAt(engine::GameObject* parent, std::string_view path) {
    engine::Transform* found = parent ? parent->GetTransform().Find(path) : nullptr;
    auto* label = found ? found->GetGameObject().GetComponent<engine::Label>() : nullptr;
    return label ? label->Text() : "<none>";
  }
  static bool ShownAt(engine::GameObject* parent, std::string_view path) {
    engine::Transform* found = parent ? parent->GetTransform().Find(path) : nullptr;
    return found && found->GetGameObject().ActiveSelf();
  }
  // Counts entries, not their _Count.
  int Equipment() {
    int pieces = 0;
    for (const auto& entry : Record()._Inventory)
      if (qv::IsEquipment(entry->_ItemData->_ItemType)) ++pieces;
    return pieces;
  }
  // Reads the stored copy of the record and adds up all stacks of the code, so it shows what would
  // be left after a restart.
  static int SavedHeld(const std::string& code) {
    int held = 0;
    for (const auto& entry : Saved()._Inventory)
      if (entry->_ItemData->_ItemCode == code) held += entry->_Count;
    return held;
  }
  void WatchAd() { RunSeconds(engine::Ads::kStandInSeconds + 0.5); }
};

TEST_F(Crafting, ExactlyTheNeededStonesCraftWithoutARollWhileStaminaLasts) {
  Give("Item_000020", 4);
  // The last point of stamina makes this craft certain and leaves 0 for the warning tested at the
  // end.
  Smith()._Stamina = 1;
  MakeItemUI& screen = OpenScreen();
  EXPECT_EQ(Text(screen._CompleteCostLabel.Get()), "100%");
  EXPECT_EQ(Text(screen._CurrentBPLabel.Get()), "(4 / 4)");
  EXPECT_EQ(Text(screen._MakeCostLabel.Get()), "500");
  screen.TouchMakeItemBtn();
  // Decided at the touch: paid, stored, a new recipe, saved.
  EXPECT_EQ(Held("Item_000020"), 0);
  EXPECT_EQ(Record()._Coin, 99500);
  EXPECT_EQ(Smith()._Stamina, 0);
  EXPECT_EQ(Equipment(), 1);
  EXPECT_EQ(Smith()._MakeDoneEquipmentList, std::vector<std::string>{"Weapon_000001"});
  const qv::QVUserData saved = Saved();
  EXPECT_EQ(saved._Coin, 99500);
  EXPECT_EQ(saved._MyBlackSmith._Stamina, 0);
  EXPECT_EQ(saved._Inventory.size(), Record()._Inventory.size());
  EXPECT_EQ(saved._MyBlackSmith._MakeItemData._ResultItemCode, Smith()._MakeItemData._ResultItemCode);

  // A second press during the effect pays nothing.
  Give("Item_000020", 10);
  screen.TouchMakeItemBtn();
  EXPECT_EQ(Held("Item_000020"), 10);
  // Just past the effect, after which the result panel appears.
  RunSeconds(3.1);
  EXPECT_TRUE(screen._ResultUI->ActiveSelf());

  // Out of stamina, the next screen warns once per run.
  MakeItemUI& next = OpenScreen();
  EXPECT_TRUE(next._NoStaminiaUI->ActiveSelf());
  EXPECT_TRUE(next._StaminaBtn->IsEnabled());
  next.HideNoStaminiaUI();
  // Stamina is still 0 here, so it is the earlier warning that keeps this one away.
  EXPECT_FALSE(OpenScreen()._NoStaminiaUI->ActiveSelf());
}

TEST_F(Crafting, ClosingDuringTheEffectKeepsTheCraftAndAFailureIsSaved) {
  // Eight stones: four for the craft that succeeds and four for the one that fails.
  Give("Item_000020", 8);
  MakeItemUI& screen = OpenScreen();
  screen.TouchMakeItemBtn();
  screen.DestroyUI();
  // Runs past the end of the effect whose screen is gone; the piece must be there once, neither
  // lost nor given twice.
  RunSeconds(3.5);
  EXPECT_EQ(Equipment(), 1);
  EXPECT_EQ(Saved()._Inventory.size(), Record()._Inventory.size());

  // Without stamina and with no chance, the craft fails: paid, saved, recipe kept.
  SmithCell<float> never(1, &qv::BlackSmith_DbRow::_Make_Probability, 0.0f);
  Smith()._Stamina = 0;
  // The successful craft drew a new recipe, whose stone count may differ, so it is set to the four
  // stones still held.
  Smith()._MakeItemData._MaxBP = 4;
  const std::string recipe = Smith()._MakeItemData._ResultItemCode;
  const std::int64_t coins = Record()._Coin;
  MakeItemUI& again = OpenScreen();
  again.TouchMakeItemBtn();
  EXPECT_EQ(Held("Item_000020"), 0);
  // The recipe survives a failure, so its cost can still be read after the press.
  EXPECT_EQ(Saved()._Coin, coins - Smith()._MakeItemData._Cost);
  EXPECT_EQ(SavedHeld("Item_000020"), 0);
  EXPECT_EQ(Smith()._MakeItemData._ResultItemCode, recipe);
  RunSeconds(3.1);
  EXPECT_TRUE(again._FailUI->ActiveSelf());
  EXPECT_EQ(Equipment(), 1);
}

TEST_F(Crafting, TheStonesHeldAtThePressAreTested) {
  Give("Item_000020", 4);
  MakeItemUI& screen = OpenScreen();
  // Taken away after the screen was opened with four stones in hand, so a press that trusted the
  // opening count would pass.
  Owner().RemoveItem("Item_000020", 2);
  screen.TouchMakeItemBtn();
  EXPECT_EQ(Alerts().back(), "Not enough crafting materials.");
  EXPECT_EQ(Held("Item_000020"), 2);
  EXPECT_EQ(Equipment(), 0);
}

TEST_F(Crafting, TenFoldStopsWhenTheStonesRunOutKeepingWhatWasMade) {
  // The edited cells set the price of the recipes drawn between the attempts; the first recipe is
  // pending already and is set directly below.
  SmithCell<std::string> stones(1, &qv::BlackSmith_DbRow::_BP_Cost, "5");
  SmithCell<std::string> price(1, &qv::BlackSmith_DbRow::_Cost, "100");
  Smith()._Stamina = 10;
  Smith()._MakeItemData._MaxBP = 5;
  Smith()._MakeItemData._Cost = 100;
  Give("Item_000020", 17);
  MakeItemUI& screen = OpenScreen();
  screen.AutoMakeItem();
  // Three made (5 and up to two surcharged 6s fit in 17); the fourth takes nothing.
  EXPECT_EQ(Equipment(), 3);
  const std::int64_t spent = 100000 - Record()._Coin;
  // The first craft costs 100, and each of the next two costs 100, or 110 with the surcharge, so
  // the total lies between 300 and 320. The stones used are 15 to 17, and the 2 or fewer left
  // cannot pay for a fourth.
  EXPECT_GE(spent, 300);
  EXPECT_LE(spent, 320);
  EXPECT_EQ(Saved()._Coin, Record()._Coin);
  EXPECT_EQ(Saved()._Inventory.size(), Record()._Inventory.size());
  RunSeconds(3.0);
  engine::GameObject* panel = screen._AutoMakeUI.Get();
  EXPECT_EQ(TextAt(panel, "UI/ACost"), std::to_string(spent));
  EXPECT_TRUE(ShownAt(panel, "DoneUI/Err"));
  EXPECT_FALSE(ShownAt(panel, "DoneUI/Done"));
  EXPECT_EQ(Alerts().back(), "Not enough crafting materials.");
  // Ten-fold crafts leave the recipe reset locked for a player who never crafted once.
  EXPECT_EQ(engine::Prefs::GetInt(MakeItemUI::kFirstMakeKey), 0);
}

TEST_F(Crafting, FailedTenFoldAttemptsDrawNewRecipesAndAreSaved) {
  SmithCell<float> never(1, &qv::BlackSmith_DbRow::_Make_Probability, 0.0f);
  SmithCell<std::string> stones(1, &qv::BlackSmith_DbRow::_BP_Cost, "5");
  Smith()._Stamina = 0;
  Smith()._MakeItemData._MaxBP = 5;
  // Twelve stones pay for two attempts at 5 each, and the 2 left are too few for a third.
  Give("Item_000020", 12);
  MakeItemUI& screen = OpenScreen();
  screen.AutoMakeItem();
  EXPECT_EQ(Equipment(), 0);
  EXPECT_EQ(Held("Item_000020"), 2);
  EXPECT_EQ(SavedHeld("Item_000020"), 2);
  RunSeconds(3.0);
  EXPECT_TRUE(ShownAt(screen._AutoMakeUI.Get(), "DoneUI/Err"));
  // The grid's cells are named by attempt, counted from 0, so this is the first failure.
  engine::Transform* cell = screen._AutoMakeUI->GetTransform().Find("UI/Grid/0");
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(ShownAt(&cell->GetChild(0)->GetGameObject(), "Fail"));
}

TEST_F(Crafting, TheRecipeResetStaysLockedUntilTheFirstSingleCraft) {
  engine::Prefs::SetInt(MakeItemUI::kFirstMakeKey, 0);
  // The lock is read when a screen opens, so each step of this test opens a new one.
  EXPECT_FALSE(OpenScreen()._ResetMakeBtn->IsEnabled());
  Give("Item_000020", 4);
  OpenScreen().TouchMakeItemBtn();
  // The key is set at the press; no time has to run.
  EXPECT_EQ(engine::Prefs::GetInt(MakeItemUI::kFirstMakeKey), 1);
  EXPECT_TRUE(OpenScreen()._ResetMakeBtn->IsEnabled());
}

TEST_F(Crafting, ASurchargedRecipeCostsATenthMoreAndOneMoreStone) {
  SmithCell<std::string> stones(1, &qv::BlackSmith_DbRow::_BP_Cost, "4");
  SmithCell<std::string> price(1, &qv::BlackSmith_DbRow::_Cost, "2340");
  MakeItemUI::ResetData(true);
  // The surcharge is a tenth of the price, 2340 + 234 = 2574, and one stone on top of 4. Passing
  // true forces it, so no draw can change these numbers.
  EXPECT_EQ(Smith()._MakeItemData._Cost, 2574);
  EXPECT_EQ(Smith()._MakeItemData._MaxBP, 5);
  EXPECT_EQ(Saved()._MyBlackSmith._MakeItemData._Cost, 2574);

  // A draw that gives no item keeps the pending recipe.
  const qv::MakeItemData pending = Smith()._MakeItemData;
  Smith()._Level = 999;
  MakeItemUI::ResetData(false);
  EXPECT_EQ(Smith()._MakeItemData._ResultItemCode, pending._ResultItemCode);
  EXPECT_EQ(Smith()._MakeItemData._Cost, pending._Cost);
}

TEST_F(Crafting, AdvertisementsRefillStaminaOnlyWhenWatched) {
  struct Case {
    engine::AdOutcome outcome;
    bool refilled;
    const char* alert;
  };
  for (const Case& c :
       {Case{engine::AdOutcome::Skip, false, ""},
        Case{engine::AdOutcome::NotReady, false, "There is no advertisement to watch right now."},
        Case{engine::AdOutcome::Complete, true, "The smith's stamina is refilled!"}}) {
    SCOPED_TRACE(c.alert);
    CloseAlerts();
    Smith()._Stamina = 0;
    engine::Ads::SetRewardedOutcome(engine::AdNetwork::Primary, c.outcome);
    MakeItemUI& screen = OpenScreen();
    // The smith starts each case at 0, and only a completed advertisement may raise it. The save
    // is compared in all three cases.
    screen.TouchResetStamina();
    WatchAd();
    EXPECT_EQ(Smith()._Stamina, c.refilled ? qv::MyUtil::GetBlackSmithStamina() : 0);
    EXPECT_EQ(Saved()._MyBlackSmith._Stamina, Smith()._Stamina);
    const std::vector<std::string> alerts = Alerts();
    // An empty text in the table means that no alert may appear: skipping is the player's own
    // choice and stays silent.
    if (*c.alert == '\0') {
      EXPECT_TRUE(alerts.empty());
    } else {
      ASSERT_FALSE(alerts.empty());
      // rfind with position 0 can match at the start only, so this tests a prefix and lets the
      // alert go on after it.
      EXPECT_EQ(alerts.back().rfind(c.alert, 0), 0u) << alerts.back();
    }
    // Screens are removed before the next case, which opens its own and closes any alerts left
    // over.
    for (MakeItemUI* open : Screens().GetComponentsInChildren<MakeItemUI>())
      engine::Destroy(&open->GetGameObject());
    RunFrames(1);
  }
}

TEST_F(Crafting, ARewardArrivingAfterTheScreenWentStillRefills) {
  Smith()._Stamina = 0;
  MakeItemUI& screen = OpenScreen();
  screen.TouchResetStamina();
  // The screen goes while the advertisement is still running, so the reward cannot depend on it:
  // it has to reach the record and the save without one, and must not bring a screen back.
  screen.DestroyUI();
  WatchAd();
  EXPECT_EQ(Smith()._Stamina, qv::MyUtil::GetBlackSmithStamina());
  EXPECT_EQ(Saved()._MyBlackSmith._Stamina, Smith()._Stamina);
  EXPECT_EQ(Screens().GetComponentInChildren<MakeItemUI>(), nullptr);
}

}  // namespace
}  // namespace itemstest
