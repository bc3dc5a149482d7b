#include <gtest/gtest.h>

#include <string>

#include "core/MyUtil.h"
#include "core/UserDataStore.h"
#include "core/UserMgr.h"
#include "engine/object/Transform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "meta/CurrentKeyUI.h"
#include "meta/DiceGameUI.h"
#include "meta/LineGameUI.h"
#include "meta/MiniGameMgr.h"
#include "tests/game/GameFixture.h"

namespace {

using qv::MiniGameMgr;

// From the town's portal menu into both mini-games for a key each: dice bets to the game over,
// a try-again for another key, the bridge walked once and then fallen from, and back to town.
class MiniGameRunTest : public gametest::GameTest {
 protected:
  static std::string SceneName() { return engine::SceneManager::GetActiveScene().Name(); }
  static qv::QVUserData& Record() { return qv::UserMgr::Singleton->_QVUserData; }
  static int Keys() { return qv::MyUtil::GetItemCountFromInventory(qv::CurrentKeyUI::kKeyCode); }
  template <class Game>
  static Game* Current() {
    MiniGameMgr* mgr = MiniGameMgr::Singleton.Get();
    return mgr && mgr->_MainUI ? mgr->_MainUI->template GetComponentInChildren<Game>() : nullptr;
  }
  bool OpenGame(const std::string& caption) {
    if (!Press("Portal") || !Press("Mini-games") || !Press(caption)) return false;
    return WaitUntil([] { return SceneName() == "MiniGame" && MiniGameMgr::Singleton; });
  }
  static bool Shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->ActiveInHierarchy();
  }
  // Bets "Higher" whenever the dice let the player, until a turn is lost.
  bool BetHighToTheEnd(qv::DiceGameUI& dice) {
    for (int turn = 0; turn < 60 && !Shown(dice._GameOverUI); ++turn) {
      if (!WaitUntil([&] { return !Shown(dice._LockObj) || Shown(dice._GameOverUI); })) return false;
      if (Shown(dice._GameOverUI)) break;
      if (!Press("Higher")) return false;
      Wait(2.1);
    }
    return WaitUntil([&] { return Shown(dice._GameOverUI); });
  }
};

TEST_F(MiniGameRunTest, BothGamesArePlayedForAKeyEachAndPayTheirPrizes) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(ReachLobbyAsNewPlayer("Robin"));
  qv::UserMgr::Singleton->AddKey(2 - Keys());
  ASSERT_EQ(Keys(), 2);

  // Dice: bet high until a turn is lost.
  ASSERT_TRUE(OpenGame("Dice High-Low"));
  EXPECT_EQ(MiniGameMgr::_MiniGameCode, "DiceGame");
  EXPECT_EQ(Keys(), 1);
  EXPECT_EQ(qv::MyUtil::GetItemCountFromInventory(qv::CurrentKeyUI::kKeyCode), 1);
  qv::DiceGameUI* dice = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (dice = Current<qv::DiceGameUI>()) != nullptr; }));
  EXPECT_TRUE(OnScreen("Dice High-Low")) << Screen();
  const auto coinsBefore = Record()._Coin;
  ASSERT_TRUE(BetHighToTheEnd(*dice));
  const int dicePoints = dice->_Point;
  EXPECT_EQ(engine::Prefs::GetInt(qv::DiceGameUI::kBestKey), dicePoints);
  EXPECT_GE(Record()._Coin, coinsBefore);
  EXPECT_EQ(qv::UserDataStore::Load().record._Coin, Record()._Coin) << "the prizes are saved at game over";

  // Another play for the last key; then without keys only the alert.
  ASSERT_TRUE(Press("Try again"));
  EXPECT_EQ(Keys(), 0);
  ASSERT_TRUE(WaitUntil([&] { return (dice = Current<qv::DiceGameUI>()) != nullptr && dice->_Point == 0; }));
  ASSERT_TRUE(BetHighToTheEnd(*dice));
  ASSERT_TRUE(Press("To town"));
  ASSERT_TRUE(WaitUntil([] { return SceneName() == "LobbyScene" && qv::UserMgr::Singleton; }));
  Wait(0.5);
  ASSERT_TRUE(Press("Portal"));
  ASSERT_TRUE(Press("Mini-games"));
  ASSERT_TRUE(Press("Bridge Walk"));
  EXPECT_TRUE(OnScreen("You do not have enough keys.")) << Screen();
  EXPECT_EQ(SceneName(), "LobbyScene");
  ASSERT_TRUE(Press("OK"));
  ASSERT_TRUE(Press("UI Root/MainUI/MinigameList(Clone)/UI/CloseBtn"));
  ASSERT_TRUE(Press("UI Root/MainUI/PotalUI(Clone)/UI/CloseBtn"));

  // The bridge: a line grown just long enough lands the walker on the next ground.
  qv::UserMgr::Singleton->AddKey(1);
  ASSERT_TRUE(OpenGame("Bridge Walk"));
  EXPECT_EQ(Keys(), 0);
  qv::LineGameUI* line = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (line = Current<qv::LineGameUI>()) != nullptr && line->_DoControl; }));
  Wait(1.5);  // the walker drops onto the first ground
  engine::Transform& row = line->_GroundParent->GetTransform();
  ASSERT_EQ(row.ChildCount(), 3);
  const float next = row.GetChild(1)->LocalPosition().x - row.GetChild(0)->LocalPosition().x;
  engine::Transform* growing = row.GetChild(0)->Find("Line");
  ASSERT_NE(growing, nullptr);
  // The line grows once a frame while held, a little faster each time: hold for the frames
  // that bring its tip over the next ground's middle.
  int frames = 0;
  for (float scale = 0, step = 0.0003f; scale * qv::LineGameUI::kLineLength < next;
       step += 0.00065f, ++frames)
    scale += step;
  Front().HoldKey(engine::KeyCode::Space, (frames - 0.5) / 60.0);
  ASSERT_TRUE(WaitUntil([&] { return growing->GetGameObject().ActiveSelf(); }));
  ASSERT_TRUE(WaitUntil([&] { return line->_Point == 1 || Shown(line->_GameOverUI); }));
  EXPECT_EQ(line->_Point, 1) << "the walker landed on the next ground";
  EXPECT_EQ(row.ChildCount(), 3) << "one ground scrolled away, one new";
  EXPECT_FALSE(Shown(line->_GameOverUI));

  // Let go at once: the line is too short and the walker falls.
  Wait(0.2);
  TapKey(engine::KeyCode::Space);
  ASSERT_TRUE(WaitUntil([&] { return Shown(line->_GameOverUI); }));
  EXPECT_EQ(line->_Point, 1);
  EXPECT_EQ(engine::Prefs::GetInt(qv::LineGameUI::kBestKey), 1);
  EXPECT_TRUE(Press("Try again"));
  EXPECT_TRUE(OnScreen("You do not have enough keys.")) << Screen();
  ASSERT_TRUE(Press("OK"));
  ASSERT_TRUE(Press("To town"));
  ASSERT_TRUE(WaitUntil([] { return SceneName() == "LobbyScene" && qv::UserMgr::Singleton; }));
  EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
}

}  // namespace
