#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/UserDataStore.h"
#include "core/UserMgr.h"
#include "engine/platform/Device.h"
#include "engine/storage/Prefs.h"
#include "meta/ChatUI.h"
#include "meta/CommunityText.h"
#include "meta/FreeBoardUI.h"
#include "meta/NoticeDialogs.h"
#include "tests/game/GameFixture.h"

namespace {

// The town's community corner: the consent of a first start, the country chat and the free
// board on the game server, the settings menu's notice, and the one-time review request.
class CommunityRunTest : public gametest::GameTest {
 protected:
  static qv::QVUserData& Record() { return qv::UserMgr::Singleton->_QVUserData; }
};

TEST_F(CommunityRunTest, ChatsPostsReadsTheNoticeAndIsAskedForAReviewOnce) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  Wait(9);
  ASSERT_TRUE(Press("Start as guest"));
  EXPECT_TRUE(WaitUntil([this] { return OnScreen("Agree to start playing."); })) << Screen();
  ASSERT_TRUE(ReachLobby());
  ASSERT_TRUE(NameNewPlayer("Robin"));

  ASSERT_TRUE(Press("Chat"));
  ASSERT_TRUE(Press("Write"));
  ASSERT_TRUE(Write("ChatInput", "hello town"));
  ASSERT_TRUE(Press("Send"));
  ASSERT_TRUE(WaitUntil([this] { return OnScreen("hello town") && !OnScreen("Loading..."); })) << Screen();
  EXPECT_NE(Server().Store().Text(qv::CommunityText::MyChatFile().substr(4)), std::nullopt);
  ASSERT_TRUE(Press("Fold"));

  ASSERT_TRUE(Press("Free board"));
  Wait(1.0);
  ASSERT_TRUE(WaitUntil([this] { return Pressable("Post") && !OnScreen("Loading..."); }));
  ASSERT_TRUE(Write("FreeBoardInput", "first post"));
  ASSERT_TRUE(Press("Post"));
  ASSERT_TRUE(WaitUntil([this] { return OnScreen("first post") && OnScreen("1."); })) << Screen();
  ASSERT_TRUE(Press("UI Root/MainUI/FreeBoardUI(Clone)/UI/CloseBtn"));

  ASSERT_TRUE(Press("Settings"));
  ASSERT_TRUE(Press("Notices"));
  EXPECT_TRUE(WaitUntil([this] { return OnScreen("No Notice"); })) << Screen();
  ASSERT_TRUE(Press("UI Root/MainUI/NoticeUI(Clone)/UI/CloseBtn"));
  // The offer wall asks its own service (none in this run) and shows its store links.
  ASSERT_TRUE(Press("Settings"));
  ASSERT_TRUE(Press("Free cash"));
  ASSERT_TRUE(Press("UI Root/MainUI/CPI(Clone)/UI/OtherGame_1"));
  EXPECT_EQ(engine::Device::OpenedUrls().back(), "market://details?id=com.qv.tower");
  ASSERT_TRUE(Press("UI Root/MainUI/CPI(Clone)/UI/CloseBtn"));

  // Far enough into the adventure, the next visit asks for a review, once.
  Record()._OpenStageList.push_back("Stage_1_6_1");
  qv::UserMgr::Singleton->SaveUserData();
  RestartGame();
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  Wait(9);
  ASSERT_TRUE(StartAsGuest());
  ASSERT_TRUE(ReachLobby());
  EXPECT_TRUE(WaitUntil([this] { return OnScreen("Robin, are you enjoying the game?"); })) << Screen();
  ASSERT_TRUE(Press("Write a review"));
  const auto& opened = engine::Device::OpenedUrls();
  EXPECT_TRUE(std::find(opened.begin(), opened.end(), "market://details?id=com.qv.game") != opened.end());
  ASSERT_TRUE(Press("UI Root/MainUI/Review_UI(Clone)/UI/CloseBtn"));
  EXPECT_EQ(engine::Prefs::GetInt(qv::Review_UI::kShownKey), 1);
  EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
}

}  // namespace
