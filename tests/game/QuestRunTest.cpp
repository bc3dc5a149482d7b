#include <gtest/gtest.h>

#include <string>

#include "core/MyUtil.h"
#include "core/UserDataStore.h"
#include "core/UserMgr.h"
#include "engine/platform/Localization.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "meta/MyQuestCode.h"
#include "meta/QuestIcon.h"
#include "tests/game/GameFixture.h"

namespace {

// The daily quest from the lobby: the icon's progress and mark, the board's claim into the
// mailbox, the cash finish, the swap after the stand-in advertisement and the day's countdown.
class QuestRunTest : public gametest::GameTest {
 protected:
  static qv::QVUserData& Record() { return qv::UserMgr::Singleton->_QVUserData; }
  static qv::MyQuestData& Quest() { return Record()._MyQuestData; }
  static bool Marked() {
    auto* icon = engine::GameObject::Find("QuestBtn")->GetComponent<qv::QuestIcon>();
    return icon->_Alert && icon->_Alert->ActiveSelf();
  }
  std::string Text(const char* key) { return engine::Localization::Get(key); }
};

TEST_F(QuestRunTest, ClaimCashFinishSwapAndTheDaysCountdown) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(StartAsGuest());
  ASSERT_TRUE(ReachLobby());
  ASSERT_TRUE(NameNewPlayer("Robin"));

  // The new game's quest: three slimes. One falls (the battle saves); the next visit's bubble
  // and the board show it.
  ASSERT_EQ(Quest()._Goal, 3);
  ASSERT_TRUE(qv::MyUtil::CheckQuestCode(qv::MyQuestCode::Kill_Monster_01, "Slime_01"));
  qv::UserMgr::Singleton->SaveUserData();
  RestartGame();
  ASSERT_TRUE(StartAsGuest());
  ASSERT_TRUE(ReachLobby());
  Wait(0.6);
  EXPECT_TRUE(OnScreen("33%")) << Screen();
  EXPECT_FALSE(Marked());
  ASSERT_TRUE(Press("Daily quest"));
  EXPECT_TRUE(OnScreen("(1/3)")) << Screen();
  EXPECT_TRUE(OnScreen("33.3%"));
  EXPECT_FALSE(Pressable("Claim reward"));
  ASSERT_TRUE(Press("Close"));

  // The other two fall; the mark lights within a second and the board pays into the mail.
  for (int i = 0; i < 2; ++i) qv::MyUtil::CheckQuestCode(qv::MyQuestCode::Kill_Monster_01, "Slime_01");
  Wait(1.0);
  EXPECT_TRUE(Marked());
  const std::size_t mail = Record()._MessageList.size();
  const std::string reward = Quest()._RewardItemCode;
  ASSERT_TRUE(Press("QuestBtn"));
  EXPECT_TRUE(OnScreen("(3/3)")) << Screen();
  EXPECT_FALSE(Pressable("CashDoneBtn"));
  ASSERT_TRUE(Press("Claim reward"));
  ASSERT_EQ(Record()._MessageList.size(), mail + 1);
  EXPECT_EQ(Record()._MessageList.back()->_ItemData->_ItemCode, reward);
  EXPECT_TRUE(OnScreen(qv::MyUtil::GetLocalizeTextWithKey("Get_Item_03", qv::MyUtil::GetItemName(reward))))
      << Screen();
  EXPECT_EQ(Quest()._CompleteQuestCount, 1);
  EXPECT_EQ(Quest()._CurrentValue, 0);
  EXPECT_FALSE(Pressable("Claim reward"));
  // The reward's experience lifts the new hero a level: the level-up screen pays and closes.
  EXPECT_TRUE(OnScreen(Text("LevelUp_Title_01"))) << Screen();
  ASSERT_TRUE(WaitUntil([&] { return OnScreen("Lv.1"); })) << Screen();
  ASSERT_TRUE(Press("OK"));
  // At the cap from here on, so the cash below is the board's alone.
  Record()._CharList[0]->_MaxLv = Record()._CharList[0]->_Level;

  // Finished for cash.
  const std::int64_t cash = Record()._Cash;
  ASSERT_TRUE(Press("QuestBtn"));
  ASSERT_TRUE(Press("CashDoneBtn"));
  EXPECT_EQ(Record()._Cash, cash - 30);
  EXPECT_EQ(Quest()._CompleteQuestCount, 2);
  EXPECT_EQ(Record()._MessageList.size(), mail + 2);

  // Swapped after the stand-in advertisement: a new quest, the count kept.
  ASSERT_TRUE(Press("QuestBtn"));
  Quest()._CurrentValue = 1;
  ASSERT_TRUE(Press("New quest"));
  ASSERT_TRUE(WaitUntil([&] { return OnScreen(Text("Reset_Quest_01")); })) << Screen();
  EXPECT_EQ(Quest()._CurrentValue, 0);
  EXPECT_EQ(Quest()._CompleteQuestCount, 2);
  EXPECT_EQ(qv::UserDataStore::Load().record._MyQuestData._CompleteQuestCount, 2);
  ASSERT_TRUE(Press("OK"));

  // The day's last claims, with cash bought for them; then the board counts down to the next day.
  Record()._Cash += 100;
  for (int claim = 3; claim <= 5; ++claim) {
    ASSERT_TRUE(Press("QuestBtn"));
    ASSERT_TRUE(Press("CashDoneBtn"));
  }
  EXPECT_EQ(Quest()._CompleteQuestCount, 5);
  ASSERT_TRUE(Press("QuestBtn"));
  EXPECT_TRUE(OnScreen(Text("Quest_DoneInfo_01"))) << Screen();
  EXPECT_FALSE(Pressable("Claim reward"));
  EXPECT_FALSE(qv::MyUtil::CheckQuestCode(Quest()._QuestCode, Quest()._DetailCode));
  ASSERT_TRUE(Press("Close"));
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

// The same run as `qv --headless --script tests/scripts/quest.txt`.
TEST_F(QuestRunTest, TheScriptedQuestRunPlaysThrough) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(PlayScript("quest.txt"));
  EXPECT_EQ(Quest()._CompleteQuestCount, 1);
  EXPECT_EQ(qv::UserDataStore::Load().record._MyQuestData._CompleteQuestCount, 1);
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

}  // namespace
