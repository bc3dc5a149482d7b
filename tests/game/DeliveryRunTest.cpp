#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "battle/MainSceneMgr.h"
#include "battle/Player.h"
#include "core/DateText.h"
#include "core/MyServerTime.h"
#include "core/MyUtil.h"
#include "core/UserDataStore.h"
#include "core/UserMgr.h"
#include "engine/platform/Localization.h"
#include "engine/platform/NetworkClock.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Format.h"
#include "shops/CharData.h"
#include "stages/DeliveryBoardUI.h"
#include "stages/DeliveryData.h"
#include "stages/DeliveryTimerMgr.h"
#include "stages/MyDeliveryData.h"
#include "stages/StageData.h"
#include "stages/StageListUI.h"
#include "stages/StageMode.h"
#include "stages/StageSlot.h"
#include "tests/game/GameFixture.h"

namespace {

// The delivery board from the master's house: a mission accepted, played through the loadout
// and the stage list with its escort, paid; the board's completion cash, a paid new board and
// the board renewed when its window ends.
class DeliveryRunTest : public gametest::GameTest {
 protected:
  static std::string SceneName() { return engine::SceneManager::GetActiveScene().Name(); }
  static qv::QVUserData& Record() { return qv::UserMgr::Singleton->_QVUserData; }
  static qv::MyDeliveryData& Board() { return Record()._MyDeliveryData; }
  static qv::MainSceneMgr* Director() { return qv::MainSceneMgr::Singleton(); }
  static qv::Player* Me() { return Director() ? Director()->GetMyCharPlayer() : nullptr; }
  static bool InBattle() { return SceneName() == "MainScene" && Me() != nullptr; }
  static std::string Text(const char* key) { return engine::Localization::Get(key); }
  bool OpenBoard() {
    if (!Press("Master's house") || !Press("Delivery board")) return false;
    return WaitUntil([&] { return OnScreen(Text("DeliveryBoard_Late_01")); });
  }
  // The flow is under test, not the balance: the hero wins the map well inside its time.
  static void Strengthen() {
    std::int32_t& atk = Me()->_CharData->_PassiveData._ATK;
    atk = std::max(atk, 2000);
    std::int32_t& def = Me()->_CharData->_PassiveData._DEF;
    def = std::max(def, 2000);
  }
};

TEST_F(DeliveryRunTest, AMissionIsAcceptedPlayedWithItsEscortPaidThenTheBoardPaysOnceAndRenewsForCash) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(ReachLobbyAsNewPlayer("Robin"));
  ASSERT_TRUE(OpenBoard()) << Screen();
  ASSERT_EQ(Board()._DeliveryList.size(), 5u);
  const std::shared_ptr<qv::DeliveryData> mission = Board()._DeliveryList.front();
  // The countdown of the board's window, the completion cash and the first reset's price.
  const qv::DeliveryTimerMgr* timer = qv::DeliveryTimerMgr::Singleton.Get();
  ASSERT_NE(timer, nullptr);
  EXPECT_GT(timer->_LateTime.count(), 0);
  EXPECT_LE(timer->_LateTime, std::chrono::hours(8));
  EXPECT_TRUE(OnScreen(qv::DeliveryBoardUI::LateTimeText(timer->_LateTime))) << Screen();
  EXPECT_TRUE(OnScreen(engine::Format::N0(Board()._RewardCash))) << Screen();
  EXPECT_TRUE(Pressable("New board 10")) << Screen();

  // The completion cash waits for every mission.
  const std::int64_t cashBefore = Record()._Cash;
  ASSERT_TRUE(Press("Claim"));
  EXPECT_TRUE(OnScreen(Text("Delivery_Alert_01"))) << Screen();
  EXPECT_EQ(Record()._Cash, cashBefore);
  ASSERT_TRUE(Press("OK"));

  // The first mission's page, accepted: saved, and the stage list will open at its theme.
  ASSERT_TRUE(Press("DeliverySlot_1"));
  EXPECT_TRUE(OnScreen(qv::MyUtil::GetStageName(mission->_StageCode))) << Screen();
  ASSERT_TRUE(Press("Accept"));
  EXPECT_TRUE(mission->_Accept);
  EXPECT_TRUE(qv::UserDataStore::Load().record._MyDeliveryData._DeliveryList.front()->_Accept);
  EXPECT_EQ(qv::StageListUI::_ThemeCode, std::to_string(mission->_ThemeCode));
  EXPECT_FALSE(Pressable("DeliverySlot_1")) << Screen();

  // Through the loadout to the stage list, where the mission's stage starts it.
  ASSERT_TRUE(Press("Go"));
  ASSERT_TRUE(Press("AutoHpPotionBtn"));
  ASSERT_TRUE(Press("Set off"));
  RunFrames(2);
  const std::string slot = std::to_string(mission->_ThemeCode % 10) + "-" +
                           std::to_string(qv::StageSlot::StageOf(mission->_StageCode));
  ASSERT_TRUE(Press(slot)) << Screen();
  ASSERT_TRUE(WaitUntil([] { return SceneName() == "NextMap"; }));
  qv::StageData& request = *qv::MainSceneMgr::_StageData;
  EXPECT_EQ(request._StageMode, qv::StageMode::Delivery);
  EXPECT_EQ(request._DeliveryData, mission);
  // Straight to the map of the boss and the escort.
  request._CurrentIndex = static_cast<int>(request._StageCodeList.size()) - 1;
  ASSERT_TRUE(WaitUntil([] { return InBattle(); }));
  RunFrames(2);
  EXPECT_FALSE(Director()->_HeroList.empty());
  Strengthen();
  if (Pressable("Auto")) {
    ASSERT_TRUE(Press("Auto"));
  }
  const std::int64_t coins = Record()._Coin;
  bool cleared = false;
  for (int step = 0; step < 1200 && !cleared; ++step) {
    Wait(0.25);
    if (InBattle()) Strengthen();
    cleared = OnScreen("Stage clear!");
  }
  ASSERT_TRUE(cleared) << Screen();
  EXPECT_TRUE(mission->_Clear);
  EXPECT_FALSE(mission->_Accept);
  EXPECT_GE(Record()._Coin, coins + mission->_RewardCoin);
  ASSERT_TRUE(Press("To the lobby")) << Screen();
  ASSERT_TRUE(WaitUntil([] { return SceneName() == "LobbyScene"; }));
  ASSERT_TRUE(ReachLobby());
  // The lobby's package offer on the second visit.
  ASSERT_TRUE(Press("Not now")) << Screen();

  // The other missions cleared as this one was; the board lists the cleared ones last.
  for (const auto& other : Board()._DeliveryList) other->_Clear = true;
  qv::UserMgr::Singleton->SaveUserData();
  ASSERT_TRUE(OpenBoard()) << Screen();
  ASSERT_TRUE(Press("Claim"));
  EXPECT_TRUE(OnScreen(Text("Delivery_Alert_02"))) << Screen();
  EXPECT_EQ(Record()._Cash, cashBefore + Board()._RewardCash);
  EXPECT_TRUE(qv::UserDataStore::Load().record._MyDeliveryData._isDoneReward);
  ASSERT_TRUE(Press("OK"));
  EXPECT_FALSE(Pressable("Claim")) << Screen();

  // A new board for cash: 10 now, 20 the next time.
  const std::int64_t cash = Record()._Cash;
  ASSERT_TRUE(Press("ReloadBtn"));
  EXPECT_EQ(Record()._Cash, cash - 10);
  EXPECT_TRUE(OnScreen(Text("Alert_01"))) << Screen();
  ASSERT_TRUE(Press("OK"));
  EXPECT_EQ(Board()._ResetCount, 1);
  EXPECT_FALSE(Board()._isDoneReward);
  EXPECT_TRUE(std::none_of(Board()._DeliveryList.begin(), Board()._DeliveryList.end(),
                           [](const auto& m) { return m->_Clear; }));
  EXPECT_TRUE(Pressable("Claim")) << Screen();
  EXPECT_TRUE(Pressable("New board 20")) << Screen();
  EXPECT_EQ(qv::UserDataStore::Load().record._MyDeliveryData._ResetCount, 1);
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

TEST_F(DeliveryRunTest, TheBoardRenewsWithinASecondOfItsWindowsEndAndTheBadgeShowsOnTheNextVisit) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(ReachLobbyAsNewPlayer("Robin"));
  ASSERT_TRUE(OpenBoard()) << Screen();
  EXPECT_FALSE(OnScreen(Text("DeliveryAlert_New_01")));
  const std::string start = Board()._StartTime;
  const auto first = Board()._DeliveryList.front();
  struct ClockGuard {
    ~ClockGuard() { engine::NetworkClock::Reset(); }
  } clock;
  engine::NetworkClock::Set(std::chrono::system_clock::now() + std::chrono::hours(8));
  // The clock's next reading, then the timer's next check.
  Wait(2.5);
  ASSERT_TRUE(OnScreen(Text("NewDeliveryList_01"))) << Screen();
  EXPECT_NE(Board()._StartTime, start);
  EXPECT_NE(Board()._DeliveryList.front(), first);
  EXPECT_EQ(qv::UserDataStore::Load().record._MyDeliveryData._StartTime, Board()._StartTime);
  ASSERT_TRUE(Press("OK"));
  EXPECT_TRUE(OnScreen(Text("DeliveryBoard_Late_01"))) << Screen();
  ASSERT_TRUE(Press("Close"));

  // A board whose window ended an hour before the next visit: the badge tells of the new
  // board the timer draws a moment after.
  Board()._StartTime = qv::DateText::Format(qv::DateText::DeviceNow() - std::chrono::hours(9));
  qv::UserMgr::Singleton->SaveUserData();
  RestartGame();
  ASSERT_TRUE(StartAsGuest());
  ASSERT_TRUE(ReachLobby());
  Wait(0.6);
  EXPECT_TRUE(OnScreen(Text("DeliveryAlert_New_01"))) << Screen();
  Wait(1.0);
  EXPECT_GT(qv::DeliveryTimerMgr::WindowEnd(Board()._StartTime, 8), qv::MyServerTime::_CurrentTime);
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

// The same run as `qv --headless --script tests/scripts/delivery.txt`.
TEST_F(DeliveryRunTest, TheScriptedDeliveryRunStartsTheAcceptedMission) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(PlayScript("delivery.txt"));
  ASSERT_TRUE(qv::MainSceneMgr::_StageData);
  EXPECT_EQ(qv::MainSceneMgr::_StageData->_StageMode, qv::StageMode::Delivery);
  EXPECT_TRUE(Record()._MyDeliveryData._DeliveryList.front()->_Accept);
  EXPECT_TRUE(InBattle()) << SceneName();
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

}  // namespace
