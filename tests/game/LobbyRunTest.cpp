#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "core/CustomData.h"
#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/UserDataStore.h"
#include "core/UserMgr.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Resources.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/Localization.h"
#include "engine/platform/NetworkClock.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Settings.h"
#include "engine/testing/ScopedSetting.h"
#include "engine/ui/Label.h"
#include "meta/MessageData.h"
#include "meta/MessageIcon.h"
#include "server/testing/LocalGameServer.h"
#include "tests/game/GameFixture.h"

namespace {

// The player's road from the title into the lobby and through its settings menu, with the
// cloud save going to a real local game server.
class LobbyRunTest : public gametest::GameTest {
 protected:
  // The game, talking to this test's own server (the start-up reads the shipped settings).
  void StartOnLocalServer() {
    StartGame();
    engine::Settings::Set(engine::Settings::kGameServerUrl, server_.BaseUrl());
  }
  static std::string SceneName() { return engine::SceneManager::GetActiveScene().Name(); }
  static std::string Music() {
    if (!qv::MyAudioMgr::instance || !qv::MyAudioMgr::instance->_AudioSource) return "";
    const engine::AudioSource& player = *qv::MyAudioMgr::instance->_AudioSource;
    return player.IsPlaying() && player.Clip() ? player.Clip()->name : "";
  }

  // How many of the code the inventory holds (equipment counts its pieces).
  static int Held(const std::string& code) {
    int held = 0;
    for (const auto& entry : qv::UserMgr::Singleton->_QVUserData._Inventory)
      if (entry->_ItemData->_ItemCode == code) held += entry->_Count;
    return held;
  }
  // The mail badge's text, empty while it is hidden.
  static std::string Badge() {
    qv::MessageIcon* icon = qv::MessageIcon::Singleton.Get();
    if (icon == nullptr || !icon->_MessgeCountObj || !icon->_MessgeCountObj->ActiveSelf()) return "";
    return icon->_MessageCount ? icon->_MessageCount->Text() : "";
  }

  // Every lobby lock open: the switch itself, and the switches file for a build whose lobby
  // wakes the developer object (which copies its switches over the statics). After StartGame.
  void UnlockAll() {
    qv::CustomData::_UnLockMode = true;
    unlocked_ = std::make_unique<engine::ScopedSetting>(
        qv::CustomData::kSwitchesSetting,
        (std::filesystem::path(QV_SOURCE_DIR) / "tests/game/unlocked_switches.json").string());
  }
  void TearDown() override {
    unlocked_.reset();
    GameTest::TearDown();
  }

  qv::server::LocalGameServer server_;
  std::unique_ptr<engine::ScopedSetting> unlocked_;
};

TEST_F(LobbyRunTest, FromTheTitleThroughTheLobbysMenuBarAndSettings) {
  SetLanguage(engine::SystemLanguage::Korean);
  StartOnLocalServer();
  ASSERT_TRUE(Press("게스트로 시작"));
  ASSERT_TRUE(ReachLobby());
  ASSERT_TRUE(NameNewPlayer("한결"));

  // The wallet of the new game, the menu bar and the buildings.
  EXPECT_TRUE(OnScreen("3,000")) << Screen();
  EXPECT_TRUE(OnScreen("코인"));
  EXPECT_TRUE(OnScreen("캐시"));
  for (const char* button : {"우편함", "가방", "대장간", "설정", "영웅", "상점", "포탈"})
    EXPECT_TRUE(Pressable(button)) << button;
  // The farm waits behind its lock until the first stages are cleared.
  EXPECT_FALSE(Pressable("농장"));
  EXPECT_TRUE(Pressable("잠김"));
  EXPECT_EQ(Music(), "Town_01");

  // Settings: music off and on again; the music line follows.
  ASSERT_TRUE(Press("설정"));
  ASSERT_TRUE(Pressable("배경음악")) << Screen();
  ASSERT_TRUE(Press("배경음악"));
  EXPECT_EQ(engine::Prefs::GetInt("BGM"), 1);
  EXPECT_EQ(Music(), "");
  EXPECT_FALSE(OnScreen("Town_01"));
  ASSERT_TRUE(Press("배경음악"));
  EXPECT_EQ(Music(), "Town_01");
  EXPECT_TRUE(OnScreen("Town_01"));

  // The day's cloud save: a guest's first press signs in to the game services, the next saves.
  ASSERT_FALSE(engine::GameServices::IsInitialized());
  ASSERT_TRUE(Press("클라우드 저장"));
  ASSERT_TRUE(engine::GameServices::IsInitialized());
  ASSERT_TRUE(Press("클라우드 저장"));
  ASSERT_TRUE(WaitUntil([&] { return OnScreen(engine::Localization::Get("Save_Done_01")); })) << Screen();
  EXPECT_TRUE(qv::UserMgr::Singleton->_QVUserData.isCloudSaveDone);
  const auto stored =
      server_.Post("/LoadGameData.php", {{"ID", engine::GameServices::LocalUserId()}, {"Table", "QV_ZEN"}});
  EXPECT_NE(stored.body.find("\"isCloudSaveDone\":true"), std::string::npos) << stored.body;
  ASSERT_TRUE(Press("OK"));

  // English, closed, opened again: the menu reads English.
  ASSERT_TRUE(Press("English"));
  ASSERT_TRUE(Press("닫기"));
  EXPECT_FALSE(Pressable("English"));
  ASSERT_TRUE(Press("SettingsBtn"));
  EXPECT_TRUE(Pressable("Music")) << Screen();
  EXPECT_TRUE(Pressable("Close"));
  ASSERT_TRUE(Press("Close"));

  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

TEST_F(LobbyRunTest, ButtonsOfScreensNotInTheBuildOnlyWarnAndTheFarmLeavesForTheTransit) {
  // The farm's lock is not what this run looks at.
  SetLanguage(engine::SystemLanguage::English);
  StartOnLocalServer();
  UnlockAll();
  ASSERT_TRUE(StartAsGuest());
  ASSERT_TRUE(ReachLobby());
  ASSERT_TRUE(NameNewPlayer("Robin"));
  // The portal opens its menu (the league scene behind it has a run of its own).
  ASSERT_TRUE(Press("Portal"));
  EXPECT_TRUE(Pressable("League"));
  EXPECT_EQ(SceneName(), "LobbyScene");
  ASSERT_TRUE(Press("UI Root/MainUI/PotalUI(Clone)/UI/CloseBtn")) << Screen();
  // The master's house opens its detail button, which leads to the delivery board.
  EXPECT_FALSE(Pressable("Delivery board"));
  ASSERT_TRUE(Press("Master's house"));
  ASSERT_TRUE(Press("Delivery board"));
  EXPECT_FALSE(Pressable("Delivery board"));
  ASSERT_TRUE(Press("UI Root/MainUI/DeliveryBoard_UI(Clone)/UI/CloseBtn")) << Screen();
  // The notice button's text.
  ASSERT_TRUE(Press("Notice"));
  EXPECT_TRUE(OnScreen("There is no news.")) << Screen();
  ASSERT_TRUE(Press("OK"));
  EXPECT_EQ(SceneName(), "LobbyScene");
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
  // The pressed frame ends in the transit scene.
  ASSERT_TRUE(Press("Farm"));
  EXPECT_EQ(SceneName(), "NextMap");
}

// A gift box opens after the stand-in advertisement once its cool-down has passed and pays
// into the mail; the next day the daily reset opens the calendar, which pays day 1 once.
TEST_F(LobbyRunTest, AGiftBoxOpensAfterAnAdvertisementAndTheNextDaysCalendarPaysOnce) {
  SetLanguage(engine::SystemLanguage::English);
  StartOnLocalServer();
  ASSERT_TRUE(StartAsGuest());
  ASSERT_TRUE(ReachLobby());
  ASSERT_TRUE(NameNewPlayer("Robin"));
  qv::QVUserData* record = &qv::UserMgr::Singleton->_QVUserData;

  EXPECT_TRUE(OnScreen("Gift box 10:00")) << Screen();
  EXPECT_TRUE(OnScreen("Cash box 30:00"));
  ASSERT_TRUE(Press("AdGiftBox_0"));
  EXPECT_TRUE(OnScreen(engine::Localization::Get("Err_UnityAds_01"))) << Screen();
  ASSERT_TRUE(Press("OK"));
  Wait(600);
  EXPECT_TRUE(OnScreen("Gift box Open!")) << Screen();
  const std::size_t mail = record->_MessageList.size();
  ASSERT_TRUE(Press("AdGiftBox_0"));
  ASSERT_TRUE(WaitUntil([&] { return OnScreen("Reward received") || OnScreen("You got"); })) << Screen();
  EXPECT_EQ(record->_MessageList.size(), mail + 1);
  EXPECT_EQ(qv::UserDataStore::Load().record._MessageList.size(), mail + 1);
  ASSERT_TRUE(Press("Close"));
  EXPECT_TRUE(OnScreen("Gift box 10:00") || OnScreen("Gift box 09:59")) << Screen();

  // The next day (a restart resets the clock, so it is set after).
  RestartGame();
  struct ClockGuard {
    ~ClockGuard() { engine::NetworkClock::Reset(); }
  } clock;
  engine::NetworkClock::Set(std::chrono::system_clock::now() + std::chrono::days(1));
  engine::Settings::Set(engine::Settings::kGameServerUrl, server_.BaseUrl());
  ASSERT_TRUE(StartAsGuest());
  ASSERT_TRUE(ReachLobby());
  ASSERT_TRUE(Pressable("Claim day 1")) << Screen();
  record = &qv::UserMgr::Singleton->_QVUserData;
  const std::int64_t cash = record->_Cash;
  ASSERT_TRUE(Press("Close"));
  EXPECT_TRUE(OnScreen(engine::Localization::Get("NoGet_01"))) << Screen();
  ASSERT_TRUE(Press("Claim day 2"));
  EXPECT_TRUE(OnScreen(engine::Localization::Get("Day_02"))) << Screen();
  ASSERT_TRUE(Press("OK"));
  ASSERT_TRUE(Press("Claim day 1"));
  EXPECT_EQ(record->_Cash, cash + 50);
  EXPECT_EQ(qv::UserDataStore::Load().record._Cash, cash + 50);
  ASSERT_TRUE(Press("Claim day 1"));
  EXPECT_EQ(record->_Cash, cash + 50);
  ASSERT_TRUE(Press("Close"));
  EXPECT_FALSE(Pressable("Claim day 1"));
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

TEST_F(LobbyRunTest, MailIsClaimedOneThenAllAndIsInTheInventoryAfterARestart) {
  // The farm leaves the lobby here; its lock is not what this run looks at.
  SetLanguage(engine::SystemLanguage::English);
  StartOnLocalServer();
  UnlockAll();
  ASSERT_TRUE(StartAsGuest());
  ASSERT_TRUE(ReachLobby());
  ASSERT_TRUE(NameNewPlayer("Robin"));
  EXPECT_EQ(Badge(), "");

  // Rewards arrive by mail; the badge follows.
  qv::UserMgr& owner = *qv::UserMgr::Singleton;
  const int keys = Held("Item_000500");
  const int potions = Held("Item_000001");
  const int swords = Held("Weapon_000001");
  owner.AddItemToMessage("Item_000500", 3);
  owner.AddItemToMessage("Weapon_000001", 2);
  owner.AddItemToMessage("Item_000001", 4);
  EXPECT_EQ(Badge(), "3");
  EXPECT_TRUE(Pressable("Mail 3")) << Screen();

  ASSERT_TRUE(Press("MailBtn"));
  ASSERT_TRUE(WaitUntil([&] { return Pressable("Claim"); })) << Screen();
  EXPECT_TRUE(OnScreen(qv::MyUtil::GetItemName("Item_000500"))) << Screen();
  EXPECT_FALSE(OnScreen("There is no mail to claim."));

  ASSERT_TRUE(Press("Claim"));
  EXPECT_EQ(Held("Item_000500"), keys + 3);
  EXPECT_EQ(owner._QVUserData._MessageList.size(), 2u);
  EXPECT_EQ(Badge(), "2");

  ASSERT_TRUE(Press("Claim all"));
  EXPECT_TRUE(owner._QVUserData._MessageList.empty());
  EXPECT_EQ(Held("Weapon_000001"), swords + 2);
  EXPECT_EQ(Held("Item_000001"), potions + 4);
  EXPECT_EQ(Badge(), "");
  EXPECT_TRUE(OnScreen("There is no mail to claim.")) << Screen();
  ASSERT_TRUE(Press("Close"));
  EXPECT_FALSE(Pressable("Claim all"));
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());

  // Leaving the lobby saves what claim-all moved; the next start finds it.
  ASSERT_TRUE(Press("Farm"));
  ASSERT_TRUE(WaitUntil([] { return SceneName() == "NextMap"; }));
  RestartGame();
  ASSERT_TRUE(StartAsGuest());
  ASSERT_TRUE(ReachLobby());
  EXPECT_TRUE(qv::UserMgr::Singleton->_QVUserData._MessageList.empty());
  EXPECT_EQ(Held("Item_000500"), keys + 3);
  EXPECT_EQ(Held("Weapon_000001"), swords + 2);
  EXPECT_EQ(Held("Item_000001"), potions + 4);
  EXPECT_EQ(Badge(), "");
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

// Equipment goes in a piece a slot: a weapon x3 with two free slots pays two pieces and keeps
// one; an empty entry is dropped, not read as a full inventory.
TEST_F(LobbyRunTest, ClaimAllPaysEquipmentAPieceASlotAndKeepsTheRest) {
  SetLanguage(engine::SystemLanguage::English);
  StartOnLocalServer();
  ASSERT_TRUE(StartAsGuest());
  ASSERT_TRUE(ReachLobby());
  ASSERT_TRUE(NameNewPlayer("Robin"));
  qv::UserMgr& owner = *qv::UserMgr::Singleton;
  qv::QVUserData& record = owner._QVUserData;
  record._CurrentInventorySlotCount = static_cast<std::int32_t>(record._Inventory.size()) + 2;
  const int swords = Held("Weapon_000001");
  owner.AddItemToMessage("Item_000001", 0);
  owner.AddItemToMessage("Weapon_000001", 3);
  ASSERT_TRUE(Press("MailBtn"));
  ASSERT_TRUE(WaitUntil([&] { return Pressable("Claim"); })) << Screen();
  ASSERT_TRUE(Press("Claim all"));
  EXPECT_EQ(Held("Weapon_000001"), swords + 2);
  ASSERT_EQ(record._MessageList.size(), 1u);
  EXPECT_EQ(record._MessageList[0]->_Count, 1);
  EXPECT_TRUE(OnScreen("Your inventory is full.")) << Screen();
  EXPECT_FALSE(OnScreen("There is no mail to claim."));
  int last = -1;
  for (const auto& entry : record._Inventory) {
    if (entry->_ItemData->_ItemCode != "Weapon_000001") continue;
    EXPECT_NE(entry->_UniqueId, last);
    EXPECT_NE(entry->_ItemData, record._MessageList[0]->_ItemData);
    last = entry->_UniqueId;
  }
}

// The lobby's first hints: the welcome read while naming, then the way to the stage list and on
// to the mailbox; after a restart none shows again.
TEST_F(LobbyRunTest, ANewPlayerIsLedByTheHintsAndSeesNoneAgainAfterARestart) {
  SetLanguage(engine::SystemLanguage::English);
  StartOnLocalServer();
  ASSERT_TRUE(StartAsGuest());
  ASSERT_TRUE(ReachLobby());
  const std::string welcome = engine::Localization::Get("TutorialEvent/Tutorial_01");
  const std::string stageList = engine::Localization::Get("TutorialEvent/Tutorial_02");
  const std::string mailbox = engine::Localization::Get("TutorialEvent/Tutorial_03");
  EXPECT_TRUE(OnScreen(welcome)) << Screen();
  ASSERT_TRUE(NameNewPlayer("Robin"));
  EXPECT_FALSE(OnScreen(welcome));
  EXPECT_TRUE(qv::MyUtil::CheckEventCode("Tutorial_01"));
  EXPECT_TRUE(OnScreen(stageList)) << Screen();
  EXPECT_FALSE(OnScreen(mailbox));

  // The stage list leads on to the mailbox.
  ASSERT_TRUE(Press("World map"));
  ASSERT_TRUE(WaitUntil([] { return qv::MyUtil::CheckEventCode("Tutorial_02"); }));
  RunFrames(2);
  EXPECT_TRUE(OnScreen(mailbox)) << Screen();
  ASSERT_TRUE(Press("Close"));
  ASSERT_TRUE(Press("Mail"));
  ASSERT_TRUE(WaitUntil([] { return qv::MyUtil::CheckEventCode("Tutorial_03"); }));
  EXPECT_FALSE(OnScreen(mailbox));
  ASSERT_TRUE(Press("Close"));
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());

  RestartGame();
  ASSERT_TRUE(StartAsGuest());
  ASSERT_TRUE(ReachLobby());
  Wait(0.5);
  for (const std::string& hint : {welcome, stageList, mailbox}) EXPECT_FALSE(OnScreen(hint)) << Screen();
  EXPECT_FALSE(Pressable("Got it"));
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

// The same hints as `qv --headless --script tests/scripts/tutorial.txt`.
TEST_F(LobbyRunTest, TheScriptedTutorialRunPlaysThrough) {
  SetLanguage(engine::SystemLanguage::English);
  StartOnLocalServer();
  ASSERT_TRUE(PlayScript("tutorial.txt"));
  for (const char* code : {"Tutorial_01", "Tutorial_02", "Tutorial_03"})
    EXPECT_TRUE(qv::MyUtil::CheckEventCode(code)) << code;
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

// The same run as `qv --headless --script tests/scripts/lobby.txt`.
TEST_F(LobbyRunTest, TheScriptedLobbyRunPlaysThrough) {
  SetLanguage(engine::SystemLanguage::English);
  StartOnLocalServer();
  ASSERT_TRUE(PlayScript("lobby.txt"));
  EXPECT_EQ(SceneName(), "LobbyScene");
  EXPECT_TRUE(qv::UserMgr::Singleton->_QVUserData.isCloudSaveDone);
  EXPECT_EQ(engine::Localization::Language(), engine::Localization::kKorean);
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

// The same gift box as `qv --headless --script tests/scripts/gift_box.txt`.
TEST_F(LobbyRunTest, TheScriptedGiftBoxRunPlaysThrough) {
  SetLanguage(engine::SystemLanguage::English);
  StartOnLocalServer();
  ASSERT_TRUE(PlayScript("gift_box.txt"));
  const auto& mail = qv::UserMgr::Singleton->_QVUserData._MessageList;
  ASSERT_FALSE(mail.empty());
  const std::string code = mail.back()->_ItemData->_ItemCode;
  EXPECT_TRUE(code == "Item_000020" || code == "Item_000500" || code == "Item_000031") << code;
  EXPECT_FALSE(Pressable("Close"));
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

}  // namespace
