#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/UserDataStore.h"
#include "core/UserMgr.h"
#include "engine/platform/Localization.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "meta/AchievementIcon.h"
#include "meta/MyAchievementData.h"
#include "tests/game/GameFixture.h"

namespace {

// The achievements from the lobby: the icon lights, one level is claimed, then all, and the
// levels and cash survive a restart.
class AchievementRunTest : public gametest::GameTest {
 protected:
  static qv::QVUserData& Record() { return qv::UserMgr::Singleton->_QVUserData; }
  static qv::MyAchievementData& Entry(const std::string& code) {
    for (const auto& entry : Record()._AchievementList)
      if (entry->_AchievementCode == code) return *entry;
    ADD_FAILURE() << code;
    return *Record()._AchievementList.front();
  }
  static bool Marked() {
    auto* icon = engine::GameObject::Find("AchievementBtn")->GetComponent<qv::AchievementIcon>();
    return icon->_Alert && icon->_Alert->ActiveSelf();
  }
};

TEST_F(AchievementRunTest, ALevelIsClaimedThenAllAndTheyStayAfterARestart) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(StartAsGuest());
  ASSERT_TRUE(ReachLobby());
  ASSERT_TRUE(NameNewPlayer("Robin"));
  Wait(0.6);
  EXPECT_FALSE(Marked());

  // Ten enchant stones picked up and 120 tower floors: the mark lights within half a second.
  Entry("Achievement_01")._CurrentValue = 10;
  Entry("Achievement_04")._CurrentValue = 120;
  Wait(0.5);
  EXPECT_TRUE(Marked());
  const std::int64_t cash = Record()._Cash;
  ASSERT_TRUE(Press("AchievementBtn"));
  EXPECT_TRUE(OnScreen("(10/10)")) << Screen();
  ASSERT_TRUE(Press("Claim"));
  ASSERT_TRUE(Press("OK"));
  ASSERT_TRUE(Press("Claim all"));
  ASSERT_TRUE(Press("OK"));
  // One claim paid a level of one of them; claim-all a level of each still claimable.
  const qv::MyAchievementData& stones = Entry("Achievement_01");
  const qv::MyAchievementData& floors = Entry("Achievement_04");
  EXPECT_EQ(stones._Lv, 2);
  EXPECT_EQ(stones._Goal, 30);
  EXPECT_EQ(stones._CurrentValue, 0);
  EXPECT_EQ(floors._Lv, 3);
  EXPECT_EQ(floors._CurrentValue, 120);
  EXPECT_EQ(Record()._Cash, cash + 10 + 10 + 30);
  ASSERT_TRUE(Press("Claim all"));
  ASSERT_TRUE(Press("OK"));
  EXPECT_EQ(floors._Lv, 4);
  EXPECT_EQ(floors._Goal, 200);
  ASSERT_TRUE(Press("Claim all"));
  EXPECT_TRUE(OnScreen(engine::Localization::Get("Achievement_Alert_01"))) << Screen();
  ASSERT_TRUE(Press("OK"));
  ASSERT_TRUE(Press("Close"));
  Wait(0.5);
  EXPECT_FALSE(Marked());
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());

  RestartGame();
  ASSERT_TRUE(StartAsGuest());
  ASSERT_TRUE(ReachLobby());
  EXPECT_EQ(Entry("Achievement_01")._Lv, 2);
  EXPECT_EQ(Entry("Achievement_04")._Lv, 4);
  EXPECT_EQ(Record()._Cash, cash + 10 + 10 + 30 + 70);
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

// The same run as `qv --headless --script tests/scripts/achievements.txt`.
TEST_F(AchievementRunTest, TheScriptedAchievementRunPlaysThrough) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(PlayScript("achievements.txt"));
  EXPECT_FALSE(Pressable("Claim all"));
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

}  // namespace
