/*
 * Tests how a battle is left and what can be used while it runs: potions and skills with their
 * cooldowns, the pause screen, giving up, the game over scene and the quit dialog. The fixture
 * enters an adventure stage with three potions and two skills equipped. The tests then act through
 * the item bar, the main screen or the input layer and let game time pass. Pausing and cooldowns
 * share the global time scale, so several checks depend on what it is set to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/MainUIMgr.h"
#include "battle/Player.h"
#include "core/GameOffUI.h"
#include "core/UserMgr.h"
#include "engine/input/Input.h"
#include "engine/object/Resources.h"
#include "engine/platform/Device.h"
#include "engine/time/Time.h"
#include "engine/ui/Label.h"
#include "items/ItemIcon.h"
#include "stages/GameOverMgr.h"
#include "stages/PauseUI.h"
#include "stages/TalkUI.h"
#include "stages/UseItemMgr.h"
#include "stages/UseItemSlot.h"
#include "tests/battle/DirectorFixture.h"

namespace qv {
namespace {

constexpr const char* kA = "Item_000001";
constexpr const char* kB = "Item_000002";
constexpr const char* kC = "Item_000003";

class BattleEnds : public DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    hero_->_Equip_Potion = {kA, kB, kC};
    hero_->_Equip_Skill = {"Item_000050", "Item_000051"};
    Enter(Adventure("Stage_1_2_1"));
    RunFrames(2);
    Me()._CharData->_HP = 1;
  }
  void TearDown() override {
    // The time scale is global, so it is put back even when a test stops halfway; a paused speed
    // would otherwise slow down the tests that follow.
    engine::Time::timeScale = 1.0f;
    DirectorTest::TearDown();
  }
  static Player& Me() { return *Mgr().GetMyCharPlayer(); }
  static UseItemMgr& Bar() { return *MainUIMgr::Singleton->_UseItemMgr; }
  // The item codes of the shown slots.
  static std::vector<std::string> Shown(const std::vector<engine::Ref<engine::GameObject>>& slots) {
    std::vector<std::string> codes;
    for (const auto& slot : slots)
      if (slot && slot->ActiveSelf())
        codes.push_back(slot->GetComponent<UseItemSlot>()->_ItemIcon->GetItemCode());
    return codes;
  }
  // Touches only the slots that are shown, as a player would.
  static void TouchHp() {
    for (const auto& slot : Bar()._HpList)
      if (slot && slot->ActiveSelf()) slot->GetComponent<UseItemSlot>()->TouchItemIcon();
  }
};

TEST_F(BattleEnds, TouchesDrinkThePotionsInOrderAndEachCooldownLocksItsSlot) {
  // Three potions are equipped, but the bar shows one at a time and gives the number left beside
  // it.
  ASSERT_EQ(Shown(Bar()._HpList), (std::vector<std::string>{kA}));
  EXPECT_EQ(Bar()._HpCount->Text(), "3");
  TouchHp();
  EXPECT_EQ(hero_->_Equip_Potion, (std::vector<std::string>{kB, kC}));
  EXPECT_EQ(Shown(Bar()._HpList), (std::vector<std::string>{kB}));
  EXPECT_TRUE(Bar()._HpPotionLockObj->ActiveSelf());
  // In the cooldown a touch uses nothing; the skill slot keeps its own.
  RunSeconds(1.0);
  TouchHp();
  EXPECT_EQ(hero_->_Equip_Potion.size(), 2u);
  EXPECT_FALSE(Bar()._SkillLockObj->ActiveSelf());
  // Together with the second already waited, 5.2 seconds have passed since the drink, and the lock
  // is off by then. The later waits use the same span.
  RunSeconds(4.2);
  EXPECT_FALSE(Bar()._HpPotionLockObj->ActiveSelf());
  TouchHp();
  RunSeconds(5.2);
  TouchHp();
  EXPECT_TRUE(hero_->_Equip_Potion.empty());
  EXPECT_TRUE(Shown(Bar()._HpList).empty());
  // With no potions left the count is blank, not "0".
  EXPECT_EQ(Bar()._HpCount->Text(), "");
}

TEST_F(BattleEnds, AutoPlayDrinksShowTheNextPotionsIcon) {
  Bar().UsePotion(0);
  EXPECT_EQ(Shown(Bar()._HpList), (std::vector<std::string>{kB}));
  RunSeconds(5.2);
  // The index names a place in the bar, not a potion. The list moves up after each drink, so place
  // 0 now holds the second one.
  Bar().UsePotion(0);
  EXPECT_EQ(Shown(Bar()._HpList), (std::vector<std::string>{kC}));
  // A slot index the bar does not hold is ignored.
  RunSeconds(5.2);
  // The cooldown has run out by now, so only the index can be the reason that nothing is drunk.
  Bar().UsePotion(7);
  EXPECT_EQ(hero_->_Equip_Potion, (std::vector<std::string>{kC}));
}

TEST_F(BattleEnds, TheCooldownRunsOnGameTime) {
  Bar().UsePotion(0);
  engine::Time::timeScale = PauseUI::kPausedScale;
  // Six seconds would be enough for the whole cooldown if it ran on real time. At the paused speed
  // hardly any game time passes, so the slot stays locked.
  RunSeconds(6.0);
  EXPECT_TRUE(Bar()._HpPotionLockObj->ActiveSelf());
  engine::Time::timeScale = 1.0f;
  RunSeconds(5.1);
  EXPECT_FALSE(Bar()._HpPotionLockObj->ActiveSelf());
}

TEST_F(BattleEnds, TheDeadDoNotDrinkAndTheShieldedDoNotCast) {
  Me()._IsDie = true;
  Bar().UsePotion(0);
  EXPECT_EQ(hero_->_Equip_Potion.size(), 3u);
  // Brought back to life before the shield goes up, so that the skill is refused because of the
  // shield alone.
  Me()._IsDie = false;
  Me().SetSafeMode(true);
  Bar().UseSkill(0);
  EXPECT_EQ(hero_->_Equip_Skill.size(), 2u);
  EXPECT_FALSE(Bar()._SkillLockObj->ActiveSelf());
  Me().SetSafeMode(false);
}

TEST_F(BattleEnds, PauseKeepsTheSpeedAndOpensOnce) {
  RunSeconds(1.2);  // the entry fade refuses a pause
  // A speed other than 1, so that a resume which simply set the normal speed would be noticed.
  engine::Time::timeScale = 1.8f;
  MainUIMgr::Singleton->SetPause();
  RunFrames(1);
  // The second call must not store the speed again: it would take the paused one for the speed to
  // go back to, and closing would leave the battle slow.
  MainUIMgr::Singleton->SetPause();
  RunFrames(1);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, PauseUI::kPausedScale);
  ASSERT_TRUE(PauseUI::_Open);
  PauseUI::_Open->DestroyUI();
  RunFrames(1);
  EXPECT_FALSE(PauseUI::_Open);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.8f);
}

TEST_F(BattleEnds, GivingUpWithTwoFingersChangesNothingAndWithOneReturnsToTheLobby) {
  UserMgr::Singleton->_QVUserData.freePetValue = 2;
  RunSeconds(1.2);
  MainUIMgr::Singleton->SetPause();
  RunFrames(1);
  ASSERT_TRUE(PauseUI::_Open);
  // Two fingers are held down at once. With more than one touch the request to leave is dropped,
  // so the player is neither stopped nor shielded and the pause goes on.
  engine::Input::TouchDown(1, {10, 10});
  engine::Input::TouchDown(2, {20, 20});
  RunFrames(1);
  ASSERT_EQ(engine::Input::TouchCount(), 2);
  PauseUI::_Open->GotoLobby();
  EXPECT_FALSE(Me()._AtkStop);
  EXPECT_FALSE(Me()._SafeMode);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, PauseUI::kPausedScale);
  engine::Input::TouchUp(1);
  engine::Input::TouchUp(2);
  RunFrames(2);
  ASSERT_LE(engine::Input::TouchCount(), 1);
  // The same call with the fingers lifted goes through: the player is shielded, and the speed is
  // back to normal before the lobby loads.
  PauseUI::_Open->GotoLobby();
  EXPECT_TRUE(Me()._SafeMode);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
  RunSeconds(2.0);
  EXPECT_EQ(Active(), "LobbyScene");
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
  // Leaving the battle uses up one of the two.
  EXPECT_EQ(UserMgr::Singleton->_QVUserData.freePetValue, 1);
}

TEST_F(BattleEnds, TheGameOverSceneTalksShowsItsButtonAndSavesItsCosts) {
  UserMgr::Singleton->_QVUserData.freePetValue = 2;
  LoadSceneNow(GameOverMgr::kSceneName);
  RunFrames(1);
  ASSERT_TRUE(GameOverMgr::Singleton);
  GameOverMgr& over = *GameOverMgr::Singleton;
  EXPECT_EQ(MyUtil::GetMainUI(), over._MainUI.Get());
  EXPECT_EQ(UserMgr::Singleton->_QVUserData.freePetValue, 1);
  // Saved: loading the record again reads the lowered count.
  UserMgr::Singleton->_QVUserData.freePetValue = 9;
  UserMgr::Singleton->LoadUserData();
  EXPECT_EQ(UserMgr::Singleton->_QVUserData.freePetValue, 1);
  // The interface is still hidden after 0.95 seconds and shown after another 0.1, so the two waits
  // put its appearance at about one second.
  RunSeconds(0.95);
  EXPECT_FALSE(over._UI->ActiveSelf());
  RunSeconds(0.1);
  EXPECT_TRUE(over._UI->ActiveSelf());
  EXPECT_TRUE(over._CharTalkUI->_TextLabel->Text().size() > 0);
  EXPECT_TRUE(over._MasterTalkUI->_TextLabel->Text().size() > 0);
  over.GotoLobby();
  RunSeconds(1.2);
  EXPECT_EQ(Active(), "LobbyScene");
}

TEST_F(BattleEnds, TheBackKeyOpensOneQuitDialogAtATime) {
  // Counts the dialogs below the current main screen, since the single shared pointer could not
  // reveal a second one.
  const auto dialogs = [] {
    int n = 0;
    for (GameOffUI* dialog : MyUtil::GetMainUI()->GetComponentsInChildren<GameOffUI>())
      n += dialog != nullptr;
    return n;
  };
  // The key stays down for three frames, and the held key must still open only one dialog.
  engine::Input::HoldKey(engine::KeyCode::Escape);
  RunFrames(3);
  engine::Input::ReleaseKey(engine::KeyCode::Escape);
  RunFrames(1);
  EXPECT_EQ(dialogs(), 1);
  ASSERT_TRUE(GameOffUI::SingleTon);
  GameOffUI::SingleTon->DestroyUI();
  RunFrames(1);
  // Closing the dialog clears the shared pointer, and the next press of the key can open a new
  // one.
  EXPECT_FALSE(GameOffUI::SingleTon);
  engine::Input::HoldKey(engine::KeyCode::Escape);
  RunFrames(1);
  engine::Input::ReleaseKey(engine::KeyCode::Escape);
  RunFrames(1);
  EXPECT_EQ(dialogs(), 1);
  GameOffUI::SingleTon->GameOff();
  EXPECT_TRUE(engine::Device::QuitRequested());
}

}  // namespace
}  // namespace qv
