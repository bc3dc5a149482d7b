/*
 * Plays the dice and line games and checks the prizes behind them. A prize holder is drawn by
 * weight, shows one active child and is later granted by name into the record, while the static
 * MiniGameMgr::_GetCash counts the cash paid and is shared by all holders. The game tests make a
 * screen, run frames until its queue or ground exists, then set fields or press buttons and let
 * seconds pass until the outcome is in. Granting changes only the record in memory; a game over
 * saves it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>

#include "CommunityFixture.h"
#include "core/SimpleScript.h"
#include "engine/random/Random.h"
#include "engine/render/Animator.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "meta/DiceGameUI.h"
#include "meta/LineGameUI.h"
#include "meta/MiniGameMgr.h"

namespace {

using qv::DiceGameUI;
using qv::LineGameUI;
using qv::MiniGameMgr;
using qv::MiniGamePrize;

class MiniGameTest : public metatest::CommunityTest {
 protected:
  void SetUp() override {
    CommunityTest::SetUp();
    qv::MiniGameList::RegisterTemplates();
    DiceGameUI::RegisterTemplates();
    LineGameUI::RegisterTemplates();
    // The count is static and outlives a test. Left at three or more, it would keep cash out of
    // the next test's draws, so it is cleared here and again in TearDown.
    MiniGameMgr::_GetCash = 0;
    // A fixed seed makes the draws repeat from run to run.
    engine::Random::InitState(7);
    Record()._CurrentInventorySlotCount = 30;
  }
  void TearDown() override {
    MiniGameMgr::_GetCash = 0;
    CommunityTest::TearDown();
  }
  // The object made from path must carry a T, because the component is dereferenced here.
  template <class T>
  T& Make(std::string_view path) {
    engine::GameObject* made = qv::SimpleScript::MakeObjectWithParent(path, uiRoot.Get());
    EXPECT_NE(made, nullptr) << path;
    return *made->GetComponent<T>();
  }
  static engine::Transform& Item(engine::GameObject& holder) { return *holder.GetTransform().Find("Item"); }
  // Gives the index of the one active child, or -1 when none is active. A second active child
  // fails the test.
  static int Shown(engine::GameObject& holder) {
    int shown = -1;
    for (int i = 0; i < Item(holder).ChildCount(); ++i)
      if (Item(holder).GetChild(i)->GetGameObject().ActiveSelf()) {
        EXPECT_EQ(shown, -1) << "one prize at a time";
        shown = i;
      }
    return shown;
  }
  engine::GameObject& Holder() {
    return *qv::SimpleScript::MakeObjectWithParent(DiceGameUI::kRewardPath, uiRoot.Get());
  }
};

TEST_F(MiniGameTest, PrizesAreDrawnByTheirWeightsAndCashIsCappedForLaterHolders) {
  engine::GameObject& holder = Holder();
  std::array<int, 5> counts{};
  // The weights add up to 9,700, so with as many draws each expected count equals its weight.
  for (int draw = 0; draw < 9700; ++draw) {
    MiniGamePrize::Draw(holder);
    // Draw() must leave a child active, since -1 from Shown() is no valid index.
    ++counts[static_cast<std::size_t>(Shown(holder))];
  }
  // 7,000, 1,000, 1,000, 500 and 200 expected; bounds of about five deviations.
  EXPECT_NEAR(counts[0], 7000, 250);
  // For 1,000 of 9,700 one deviation is the root of 1,000 x 0.897, about 30, so 160 is a little
  // over five of them.
  EXPECT_NEAR(counts[1], 1000, 160);
  EXPECT_NEAR(counts[3], 500, 110);
  EXPECT_NEAR(counts[4], 200, 70);
  EXPECT_FALSE(Item(holder).GetGameObject().GetComponent<engine::Animator>()->Enabled());

  // A holder that shows cash before the third cash prize still pays it.
  engine::GameObject& early = Holder();
  // Draws until cash shows, which happens about once in ten tries. The limit of 1,000 only keeps a
  // broken draw from looping forever.
  for (int draw = 0; draw < 1000 && Shown(early) != 1; ++draw) MiniGamePrize::Draw(early);
  ASSERT_EQ(Item(early).GetChild(1)->GetGameObject().Name(), "Cash");
  ASSERT_EQ(Shown(early), 1);
  MiniGameMgr::_GetCash = 3;
  engine::GameObject& late = Holder();
  // Without the cap about 52 of these 500 draws would show cash, so not seeing it once is no
  // accident.
  for (int draw = 0; draw < 500; ++draw) {
    MiniGamePrize::Draw(late);
    ASSERT_NE(Shown(late), 1) << "draw " << draw;
  }
  const auto cash = Record()._Cash;
  // The cap limits what is drawn and not what is paid, so the count goes on to four.
  MiniGamePrize::Grant("Cash", early, nullptr);
  EXPECT_EQ(Record()._Cash, cash + 1);
  EXPECT_EQ(MiniGameMgr::_GetCash, 4);
  EXPECT_TRUE(Item(early).GetGameObject().GetComponent<engine::Animator>()->Enabled()) << "collected";
}

TEST_F(MiniGameTest, EachPrizeKindGrantsItsOwnAndNothingIsSavedYet) {
  const bool savedBefore = AnythingSaved();
  // The stored text is kept as well as the flag, because a save that overwrites an existing one
  // would leave the flag unchanged.
  const std::string before = savedBefore ? engine::Prefs::GetString(qv::UserDataStore::kKey) : "";
  engine::GameObject& holder = Holder();
  engine::Label& label = engine::GameObject::Create("Amount").AddComponent<engine::Label>();
  // The coin prize has no fixed size; its amount is read from the label's text.
  label.SetText("X250");
  const auto coins = Record()._Coin;
  MiniGamePrize::Grant("Coin", holder, &label);
  EXPECT_EQ(Record()._Coin, coins + 250);
  struct Case {
    const char* kind;
    const char* code;
  };
  // The first two kinds stand for fixed item codes, while an item code used as a kind grants that
  // item itself.
  for (const Case& c :
       {Case{"AutoKey", "Item_000510"}, Case{"BP", "Item_000020"}, Case{"Item_000031", "Item_000031"}}) {
    const int held = qv::MyUtil::GetItemCountFromInventory(c.code);
    MiniGamePrize::Grant(c.kind, holder, nullptr);
    EXPECT_EQ(qv::MyUtil::GetItemCountFromInventory(c.code), held + 1) << c.kind;
  }
  const auto cash = Record()._Cash;
  const std::size_t entries = Record()._Inventory.size();
  // An unknown kind must change nothing.
  MiniGamePrize::Grant("Gem", holder, nullptr);
  EXPECT_EQ(Record()._Cash, cash);
  EXPECT_EQ(Record()._Inventory.size(), entries);
  EXPECT_EQ(AnythingSaved(), savedBefore);
  if (savedBefore) {
    EXPECT_EQ(engine::Prefs::GetString(qv::UserDataStore::kKey), before);
  }

  // Leading X signs are skipped and the rest must be digits only. So XX5 gives 5, but X1,000 gives
  // 0 and not 1.
  for (const auto& [text, amount] : std::initializer_list<std::pair<const char*, int>>{
           {"X100", 100}, {"100", 100}, {"XX5", 5}, {"", 0}, {"X1,000", 0}, {"X-3", 0}, {"many", 0}})
    EXPECT_EQ(MiniGamePrize::CoinAmount(text), amount) << text;
}

TEST_F(MiniGameTest, DiceTotalsShowAsTwoFacesWithinTwoToTwenty) {
  for (const auto& [total, shown] :
       std::initializer_list<std::pair<int, int>>{{1, 2}, {0, 2}, {2, 2}, {11, 11}, {20, 20}, {25, 20}}) {
    EXPECT_EQ(DiceGameUI::ShownTotal(total), shown) << total;
    for (int draw = 0; draw < 100; ++draw) {
      // The split into two faces is random, hence the many draws. Faces count from 0 to 9 and each
      // stands for one more, so 11 may come out as 4 and 5, with 4 + 5 + 2 = 11. Totals outside 2
      // to 20 are passed in raw and must be limited by FacesOf() itself.
      const std::array<int, 2> faces = DiceGameUI::FacesOf(total);
      ASSERT_GE(faces[0], 0);
      ASSERT_LE(faces[0], 9);
      ASSERT_GE(faces[1], 0);
      ASSERT_LE(faces[1], 9);
      ASSERT_EQ(faces[0] + faces[1] + 2, shown) << total;
    }
  }
}

TEST_F(MiniGameTest, ADiceTurnIsWonLostOrDrawnByTheDrawnTotals) {
  struct Case {
    int enemy;
    int mine;
    bool up;
    int points;     // after the outcome's wait
    bool gameOver;  // lost
  };
  const Case cases[] = {
      {1, 2, true, 1, false},   // both show 2; the drawn totals decide
      {5, 0, true, 0, true},    // a forced total of 0 shows 2 and loses
      {5, 25, false, 0, true},  // above 20 shows 20 and loses a low bet
      {7, 7, false, 0, false},  // a draw repeats the turn
      {9, 3, false, 1, false},
  };
  for (const Case& c : cases) {
    DiceGameUI& dice = Make<DiceGameUI>(DiceGameUI::kPath);
    // The prize queue has to be full before a turn is decided, since a win pays its first holder.
    RunFrames(2);
    ASSERT_EQ(dice._RewardList->GetTransform().ChildCount(), DiceGameUI::kQueueLength);
    const auto coins = Record()._Coin;
    const std::size_t entries = Record()._Inventory.size();
    const auto cash = Record()._Cash;
    // Setting both totals and the bet by hand skips the roll, so CheckResult() decides on known
    // numbers.
    dice._EnemyDiceValue = c.enemy;
    dice._MyDiceValue = c.mine;
    dice._IsUp = c.up;
    dice.CheckResult();
    RunSeconds(1.1);
    EXPECT_EQ(dice._Point, c.points) << c.enemy << " " << c.mine;
    EXPECT_EQ(dice._GameOverUI->ActiveSelf(), c.gameOver) << c.enemy << " " << c.mine;
    if (c.points == 1) {
      // Which prize stands first is random, so growth in any one of the three places counts.
      EXPECT_TRUE(Record()._Coin > coins || Record()._Inventory.size() > entries || Record()._Cash > cash)
          << "the first holder's prize is paid";
      RunSeconds(1.0);
      EXPECT_EQ(dice._RewardList->GetTransform().ChildCount(), DiceGameUI::kQueueLength)
          << "the queue keeps ten";
    }
    engine::Destroy(&dice.GetGameObject());
    RunFrames(1);
  }
}

TEST_F(MiniGameTest, AGameOverStoresOnlyABetterBest) {
  // A score of 7 replaces a stored 5 but leaves a stored 9 alone.
  for (const auto& [stored, points, kept] : std::initializer_list<std::array<int, 3>>{{5, 7, 7}, {9, 7, 9}}) {
    engine::Prefs::SetInt(DiceGameUI::kBestKey, stored);
    DiceGameUI& dice = Make<DiceGameUI>(DiceGameUI::kPath);
    RunFrames(2);
    dice._Point = points;
    dice.GameOver();
    EXPECT_EQ(engine::Prefs::GetInt(DiceGameUI::kBestKey), kept);
    EXPECT_EQ(dice._LocalBestLabel->Text(), std::to_string(kept));
    EXPECT_TRUE(dice._GameOverUI->ActiveSelf());
    EXPECT_EQ(Saved()._Coin, Record()._Coin) << "the play's prizes are saved";
    engine::Destroy(&dice.GetGameObject());
    RunFrames(1);
  }
  // Clears the best score so that it does not carry over to other tests.
  engine::Prefs::SetInt(DiceGameUI::kBestKey, 0);
}

TEST_F(MiniGameTest, ListEntriesAreNumberedInOrder) {
  engine::GameObject* list = qv::SimpleScript::MakeObjectWithParent(qv::MiniGameList::kPath, uiRoot.Get());
  ASSERT_NE(list, nullptr);
  // The entries receive their numbers during this frame.
  RunFrames(1);
  std::vector<std::string> numbers;
  for (qv::MiniGameSlot* slot : list->GetComponentsInChildren<qv::MiniGameSlot>())
    numbers.push_back(slot->_NumLabel->Text());
  EXPECT_EQ(numbers, (std::vector<std::string>{"1.", "2."}));
}

TEST_F(MiniGameTest, TheBridgeRowGrowsAndTheLineOnlyWhileHeld) {
  LineGameUI& game = Make<LineGameUI>(LineGameUI::kPath);
  RunFrames(1);
  engine::Transform& row = game._GroundParent->GetTransform();
  // The row starts with the ground the walker stands on, followed by two more.
  ASSERT_EQ(row.ChildCount(), 3);
  const float first = row.GetChild(1)->LocalPosition().x;
  EXPECT_GE(first, 250.0f);
  EXPECT_LE(first, 329.0f);
  // Only the first gap is random; the next ground follows at a fixed distance.
  EXPECT_FLOAT_EQ(row.GetChild(2)->LocalPosition().x - first, LineGameUI::kSpacing);
  // The widths run from 0.3 in steps of 0.18. They are compared with a small tolerance because
  // scales are floats.
  const std::set<float> widths = {0.3f, 0.48f, 0.66f, 0.84f, 1.02f};
  for (int i = 1; i < 3; ++i) {
    const float width = row.GetChild(i)->Find("Box")->LocalScale().x;
    EXPECT_TRUE(std::any_of(widths.begin(), widths.end(), [&](float w) {
      return std::abs(w - width) < 1e-5f;
    })) << width;
  }

  game.PressBtnA();
  EXPECT_FALSE(game._TouchBtn) << "no presses before the walker stands";
  RunSeconds(2.0);
  ASSERT_TRUE(game._DoControl);
  engine::Transform& line = *row.GetChild(0)->Find("Line");
  game.PressBtnA();
  // No frame passes between press and release, so the line keeps its starting length and is too
  // short for the first gap.
  game.ReleaseTouchBtnA();
  EXPECT_FLOAT_EQ(line.LocalScale().y, 0.0003f) << "let go at once";
  // Letting go takes control away at once, so a second press cannot disturb the walk.
  EXPECT_FALSE(game._DoControl);
  game.PressBtnA();
  EXPECT_FALSE(game._TouchBtn) << "a press while walking does nothing";
  RunSeconds(3.5);
  EXPECT_TRUE(game._GameOverUI->ActiveSelf()) << "the walker fell into the first gap";
  EXPECT_EQ(game._Point, 0);
}

TEST_F(MiniGameTest, AHeldLineStopsGrowingAtItsLongest) {
  LineGameUI& game = Make<LineGameUI>(LineGameUI::kPath);
  RunSeconds(2.0);
  ASSERT_TRUE(game._DoControl);
  game.PressBtnA();
  RunSeconds(3.0);
  engine::Transform& line = *game._GroundParent->GetTransform().GetChild(0)->Find("Line");
  EXPECT_GE(line.LocalScale().y, LineGameUI::kMaxLineScale);
  // The last step of growth may carry the line slightly past the limit, hence the small margin.
  EXPECT_LT(line.LocalScale().y, LineGameUI::kMaxLineScale + 0.05f);
  // Growth ends by itself while the button is still held. The release must start the walk even so.
  EXPECT_FALSE(game.IsRoutineRunning("LineUP"));
  game.ReleaseTouchBtnA();
  EXPECT_TRUE(game.IsRoutineRunning("GotoLine")) << "the walk still starts";
}

}  // namespace
