/*
 * Takes a party through whole raids: from town to the raid lobby, through the menu to the boss,
 * and out again by victory, surrender or time-out. The raid data in the live record links the
 * stages, holding the level, the boss and its remaining hit points, and the fallen heroes. The
 * tests set some of these values by hand to reach an ending quickly, then check what the next
 * screen and the save make of them. Scene changes take several frames, so each is followed by a
 * wait before objects of the new scene are used.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/MainSceneMgr.h"
#include "battle/Unit.h"
#ifdef QV_DEV_TOOLS
#include "core/CustomData.h"
#include "engine/testing/ScopedSetting.h"
#endif
#include "core/DateText.h"
#include "core/MyServerTime.h"
#include "core/MyUtil.h"
#include "core/UserDataStore.h"
#include "core/UserMgr.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Label.h"
#include "online/RaidInfoUI.h"
#include "online/RaidLobbyMgr.h"
#include "online/RaidMonster.h"
#include "shops/CharData.h"
#include "stages/StageData.h"
#include "tests/game/GameFixture.h"

namespace {

// The item a raid with the full party costs: the first test starts with two and counts them down
// to none.
constexpr const char* kKey = "Item_000500";
constexpr const char* kMenu = "UI Root/MainUI/RaidMenuUI(Clone)/UI/";

// From the town's portal and raid party order into the raid lobby, through the loadout and the
// raid menu into the raid, to its end and back, and home to town.
class RaidRunTest : public gametest::GameTest {
 protected:
  static std::string SceneName() { return engine::SceneManager::GetActiveScene().Name(); }
  static qv::QVUserData& Record() { return qv::UserMgr::Singleton->_QVUserData; }
  // The scene's name alone is not enough; the lobby's manager must exist as well.
  static bool InRaidLobby() { return SceneName() == "RaidLobbyScene" && qv::RaidLobbyMgr::Singleton; }
  static qv::RaidMonster* Boss() {
    // Each step may be missing while scenes change, so the result is null until the director, the
    // boss and its component are all there. That lets WaitUntil call this at any time.
    qv::MainSceneMgr* director = qv::MainSceneMgr::Singleton();
    engine::Transform* boss = director ? director->_BossChar.Get() : nullptr;
    return boss ? boss->GetGameObject().GetComponent<qv::RaidMonster>() : nullptr;
  }
  // The lobby's start, the loadout's raid button and the menu's challenge.
  bool Challenge() {
    // Stops at the first button that cannot be pressed, so nothing later is pressed on the wrong
    // screen.
    if (!Press("Start raid") || !Press("Set off")) return false;
    RunFrames(2);
    // True means the button was pressed, not that the raid began: the menu may still refuse or ask
    // a question, and the tests use this for both.
    return Press("Challenge");
  }
  bool ReachTheBoss() {
    // Callers may use Boss() without a null check once this has succeeded, as long as they stay in
    // the raid.
    return WaitUntil([] { return SceneName() == "MainScene" && Boss() != nullptr; });
  }
};

TEST_F(RaidRunTest, ThePartyBeatsTheBossThenFallsAndIsRevivedBeforeGoingHome) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(ReachLobbyAsNewPlayer("Robin"));
  qv::UserMgr::Singleton->AddItemToInventory(kKey, 2);
  qv::UserMgr::Singleton->AddCoin(10000);

  ASSERT_TRUE(Press("Portal"));
  ASSERT_TRUE(Press("Raid"));
  ASSERT_TRUE(Press("Enter"));
  ASSERT_TRUE(WaitUntil(InRaidLobby)) << Screen();
  Wait(1);
  EXPECT_TRUE(OnScreen("3 days left in the season")) << Screen();
  EXPECT_EQ(Record()._RaidData._Lv, 1);
  // Kept as a copy, because the victory replaces the code in the record.
  const std::string firstBoss = Record()._RaidData._RaidCode;
  EXPECT_FALSE(firstBoss.empty());

  // The story plays on the first touch only.
  ASSERT_TRUE(Press("Story"));
  for (int line = 0; line < 4; ++line) ASSERT_TRUE(Press("Next")) << line << Screen();
  // The played story is remembered as an event code, which is why the second touch brings no
  // lines.
  EXPECT_TRUE(qv::MyUtil::CheckEventCode("Story_Raid_01_1"));
  ASSERT_TRUE(Press("Story"));
  EXPECT_FALSE(Pressable("Next"));
  ASSERT_TRUE(Press("Inventory"));
  ASSERT_TRUE(Press("UI Root/MainUI/MyInventory_UI(Clone)/UI/CloseBtn"));
  ASSERT_TRUE(Press("Change team"));
  ASSERT_TRUE(Press("Confirm"));

  // The boss is one hit from its end: the party's first swings win.
  Record()._RaidData._SaveBossHP = 1;
  ASSERT_TRUE(Press("Start raid"));
  ASSERT_TRUE(Press("Set off"));
  RunFrames(2);
  EXPECT_TRUE(OnScreen("Lv.1")) << Screen();
  EXPECT_TRUE(OnScreen("x2")) << Screen();
  ASSERT_TRUE(Press("Challenge"));
  ASSERT_TRUE(ReachTheBoss()) << Screen();
  // The key is taken on entry, before the fight is decided: two become one.
  EXPECT_EQ(qv::MyUtil::GetItemCountFromInventory(kKey), 1);
  EXPECT_TRUE(OnScreen("Dodge")) << Screen();
  // The director is checked on every call, because the condition runs once more with each wait
  // step and must not dereference null.
  ASSERT_TRUE(WaitUntil([] {
    return qv::MainSceneMgr::Singleton() && qv::MainSceneMgr::Singleton()->_BossClear;
  })) << Screen();
  ASSERT_TRUE(Press("To the raid lobby", 20)) << Screen();
  ASSERT_TRUE(WaitUntil(InRaidLobby)) << Screen();
  // A victory raises the level from 1 to 2, brings another boss, counts one clear and leaves no
  // hero locked.
  EXPECT_EQ(Record()._RaidData._Lv, 2);
  EXPECT_NE(Record()._RaidData._RaidCode, firstBoss);
  EXPECT_EQ(Record()._MyRankData.raidClearCount, 1);
  EXPECT_TRUE(Record()._RaidData._DieCharCode.empty());

  // The second attempt is given up: the hero is locked with the boss's hit points kept.
  ASSERT_TRUE(Challenge());
  ASSERT_TRUE(ReachTheBoss()) << Screen();
  ASSERT_TRUE(Press("Pause"));
  ASSERT_TRUE(Press("Abandon raid"));
  ASSERT_TRUE(WaitUntil(InRaidLobby)) << Screen();
  // The party has one hero, so giving up locks exactly one.
  ASSERT_EQ(Record()._RaidData._DieCharCode.size(), 1u);
  EXPECT_GT(Record()._RaidData._SaveBossHP, 0);
  // The lock has to be in the save too, or a restart would free the hero.
  EXPECT_EQ(qv::UserDataStore::Load().record._RaidData._DieCharCode.size(), 1u);

  // Everyone down: no entry, and no key taken; a revival for coins opens the way again.
  ASSERT_TRUE(Challenge());
  // No key is left at this point either, yet the message is about the heroes: the fallen party is
  // checked before the keys.
  EXPECT_TRUE(OnScreen("Every hero has fallen: the raid cannot start.")) << Screen();
  ASSERT_TRUE(Press("OK"));
  // Two keys less two entries leaves none; the refused attempt changed nothing.
  EXPECT_EQ(qv::MyUtil::GetItemCountFromInventory(kKey), 0);
  EXPECT_TRUE(OnScreen("300 min. to revival")) << Screen();
  // Noted before the revival, so the check below only needs the coins to have dropped and not the
  // exact price.
  const std::int64_t coins = Record()._Coin;
  ASSERT_TRUE(Press(std::string(kMenu) + "DiePlayerList/0/0"));
  ASSERT_TRUE(Press("Revive now"));
  EXPECT_TRUE(Record()._RaidData._DieCharCode.empty());
  EXPECT_EQ(Record()._RaidData._ResetCharCount, 1);
  EXPECT_LT(Record()._Coin, coins);
  // Nobody down and no key left.
  ASSERT_TRUE(Press("Challenge"));
  EXPECT_TRUE(OnScreen("You do not have enough keys.")) << Screen();
  ASSERT_TRUE(Press("OK"));
  ASSERT_TRUE(Press("Close"));
  ASSERT_TRUE(Press("To town"));
  ASSERT_TRUE(WaitUntil([] { return SceneName() == "LobbyScene"; })) << Screen();
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

TEST_F(RaidRunTest, WhenTheClockRunsOutTheTimeOverScreenEndsTheAttempt) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(ReachLobbyAsNewPlayer("Robin"));
  qv::UserMgr::Singleton->AddItemToInventory(kKey, 1);
  ASSERT_TRUE(Press("Portal"));
  ASSERT_TRUE(Press("Raid"));
  ASSERT_TRUE(Press("Enter"));
  ASSERT_TRUE(WaitUntil(InRaidLobby)) << Screen();
  ASSERT_TRUE(Challenge());
  ASSERT_TRUE(ReachTheBoss()) << Screen();

  // The last seconds of the raid's clock.
  qv::MainSceneMgr::Singleton()->_LateSec = 2;
  ASSERT_TRUE(WaitUntil([this] { return Pressable("End the attempt"); })) << Screen();
  EXPECT_TRUE(OnScreen("Time over!")) << Screen();
  // Read while the time-over screen is still open; after the next press the scene changes and
  // Boss() may be null.
  EXPECT_TRUE(Boss()->_AtkStop);
  ASSERT_TRUE(Press("End the attempt"));
  ASSERT_TRUE(WaitUntil(InRaidLobby)) << Screen();
  // Running out of time ends like giving up: the hero is locked and the boss keeps its remaining
  // hit points.
  EXPECT_FALSE(Record()._RaidData._DieCharCode.empty());
  EXPECT_GT(Record()._RaidData._SaveBossHP, 0);
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

TEST_F(RaidRunTest, TheMenuPaysForABossAndALevelAndAPartOfThePartyQueuesItsPotions) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(ReachLobbyAsNewPlayer("Robin"));
  auto& heroes = Record()._CharList;
  // A copy of the first hero under a new code, which the list of fallen heroes uses to tell the
  // two apart.
  auto second = heroes.front()->Clone();
  second->_CharBaseCode = "Char_02";
  second->_Skin = {"Char_02_0"};
  second->_Name = "CharName/Char_02";
  heroes.push_back(second);
  qv::UserMgr::Singleton->AddCoin(20000);
  qv::UserMgr::Singleton->AddCash(500);
  ASSERT_TRUE(Press("Portal"));
  ASSERT_TRUE(Press("Raid"));
  ASSERT_TRUE(Press("Enter"));
  ASSERT_TRUE(WaitUntil(InRaidLobby)) << Screen();
  ASSERT_TRUE(Press("Start raid"));
  ASSERT_TRUE(Press("Set off"));
  RunFrames(2);

  // A boss change: another boss at full hit points, the next change one step dearer.
  const std::string firstBoss = Record()._RaidData._RaidCode;
  const std::int64_t coins = Record()._Coin;
  // The price on the screen and the price charged must agree: 5,000 is shown, 5000 coins go, and
  // the next change shows 10,000.
  EXPECT_TRUE(OnScreen("5,000")) << Screen();
  ASSERT_TRUE(Press("Change boss"));
  ASSERT_TRUE(Press("OK"));
  RunFrames(2);
  EXPECT_NE(Record()._RaidData._RaidCode, firstBoss);
  EXPECT_EQ(Record()._RaidData._ResetBossCount, 1);
  EXPECT_EQ(Record()._Coin, coins - 5000);
  EXPECT_TRUE(OnScreen("10,000")) << Screen();
  // A level reset without a reset item still takes its cash.
  Record()._RaidData._Lv = 4;
  Record()._RaidData._SaveBossHP = 77;
  const std::int64_t cash = Record()._Cash;
  ASSERT_TRUE(Press("Reset level"));
  ASSERT_TRUE(Press("OK"));
  RunFrames(2);
  EXPECT_EQ(Record()._RaidData._Lv, 1);
  EXPECT_EQ(Record()._RaidData._SaveBossHP, -1);
  EXPECT_EQ(Record()._Cash, cash - 100);
  EXPECT_TRUE(OnScreen("Lv.1")) << Screen();
  EXPECT_EQ(qv::UserDataStore::Load().record._RaidData._Lv, 1);

  // The second hero is down: the first enters alone, asked first, for no key.
  Record()._RaidData._DieCharCode = {"Char_02," + qv::DateText::Format(qv::MyServerTime::_CurrentTime)};
  heroes.front()->_Equip_Potion = {"Item_000001", "Item_000001", "Item_000001"};
  // Leaves the menu so that Challenge can go in again from the raid lobby and show the edited
  // record.
  ASSERT_TRUE(Press("Close"));
  ASSERT_TRUE(Challenge());
  EXPECT_TRUE(OnScreen("300 min. to revival")) << Screen();
  EXPECT_TRUE(OnScreen("Challenge without the fallen heroes? (No key is needed)")) << Screen();
  ASSERT_TRUE(Press("OK"));
  // This test never adds a key, so reaching the boss shows that the smaller party entered without
  // one.
  ASSERT_TRUE(ReachTheBoss()) << Screen();
  EXPECT_TRUE(OnScreen("Down")) << Screen();
  // Sturdy enough to outlast the boss while the cool-downs run; the lobby recomputes it after.
  heroes.front()->_PassiveData._MaxHP = 1000000;
  heroes.front()->_HP = 1000000;

  engine::GameObject* hud = engine::GameObject::Find("RaidInfoUI(Clone)");
  ASSERT_NE(hud, nullptr);
  // Slot 0 is the first hero's, the one still standing.
  engine::Transform& potions = *hud->GetComponent<qv::RaidInfoUI>()->_SlotList.at(0)->Find("Potion");
  // Looks the entry up anew on each call, because a used potion leaves the list and the next one
  // moves to its index. A missing entry throws instead of reading past the end.
  const auto lockOf = [&](std::size_t entry) { return potions.Children().at(entry)->Find("Lock"); };
  ASSERT_EQ(potions.Children().size(), 3u);
  // Only the front potion of the three is shown; the others wait behind it.
  EXPECT_FALSE(potions.Children()[1]->GetGameObject().ActiveSelf());
  ASSERT_TRUE(Press("Small HP Potion"));
  RunFrames(2);
  // The used potion is gone from both the screen and the hero's equipment, and the next one is in
  // front, already locked by the cool-down.
  ASSERT_EQ(potions.Children().size(), 2u);
  EXPECT_EQ(heroes.front()->_Equip_Potion.size(), 2u);
  ASSERT_TRUE(potions.Children()[0]->GetGameObject().ActiveSelf());
  ASSERT_TRUE(lockOf(0)->GetGameObject().ActiveSelf());
  const std::string left = lockOf(0)->Find("Count")->GetGameObject().GetComponent<engine::Label>()->Text();
  // Two frames have passed since the press, so the countdown may already show a tenth less.
  EXPECT_TRUE(left == "5.0" || left == "4.9") << left;
  // Longer than the five seconds on the lock, so the next potion can be pressed.
  Wait(5.5);
  EXPECT_FALSE(lockOf(0)->GetGameObject().ActiveSelf());
  ASSERT_TRUE(Press("Small HP Potion"));
  // The second potion starts a cool-down of its own, which must pass before the third.
  Wait(5.5);
  ASSERT_TRUE(Press("Small HP Potion"));
  RunFrames(2);
  EXPECT_TRUE(potions.Children().empty());
  EXPECT_TRUE(heroes.front()->_Equip_Potion.empty());

  ASSERT_TRUE(Press("Pause"));
  ASSERT_TRUE(Press("Abandon raid"));
  ASSERT_TRUE(WaitUntil(InRaidLobby)) << Screen();
  // Char_02 was already down, and giving up adds the first hero.
  EXPECT_EQ(Record()._RaidData._DieCharCode.size(), 2u);
  ASSERT_TRUE(Press("To town"));
  ASSERT_TRUE(WaitUntil([] { return SceneName() == "LobbyScene"; })) << Screen();
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

#ifdef QV_DEV_TOOLS
// The same road as `qv --headless --script tests/scripts/dev_raid.txt`: in and out of a raid.
TEST_F(RaidRunTest, TheScriptedRaidIsGivenUpAndTheLockedPartyGoesHome) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  // A named object lives to the end of the test body; an unnamed one would be destroyed before the
  // script starts.
  engine::ScopedSetting switches(qv::CustomData::kSwitchesSetting, (ScriptDir() / "dev_raid.json").string());
  ASSERT_TRUE(PlayScript("dev_raid.txt"));
  EXPECT_EQ(SceneName(), "LobbyScene");
  // One locked hero and a boss with hit points left are the marks of a raid given up, not won.
  EXPECT_EQ(Record()._RaidData._DieCharCode.size(), 1u);
  EXPECT_GT(Record()._RaidData._SaveBossHP, 0);
  EXPECT_TRUE(qv::MyUtil::CheckEventCode("Story_Raid_01_1"));
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}
#endif  // QV_DEV_TOOLS

}  // namespace
