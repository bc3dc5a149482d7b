/*
 * Checks the two popups that can end a stage in the battle scene: the reward popup, which pays out
 * a code and a count, and the time-over screen, which leads to the lobby or the raid lobby. The
 * fixture builds each from its template under the main UI of the stage the base class has already
 * entered. The tests then compare the user record, the labels and the static values of the battle
 * scene. Those statics outlive a popup, so a test sets them before it acts.
 */
#include <string>
#include <vector>

#include "battle/Player.h"
#include "core/FIFO.h"
#include "core/SimpleScript.h"
#include "engine/input/Input.h"
#include "engine/log/LogCapture.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "items/ItemIcon.h"
#include "items/MyItemType.h"
#include "meta/MessageData.h"
#include "online/LobbyMainUI.h"
#include "stages/StageClearRewardUI.h"
#include "stages/TimeOverUI.h"
#include "tests/stages/ClearScreensFixture.h"

namespace qv {

namespace {

class ClearPopups : public ClearScreensTest {
 protected:
  // No frame is run here, so whatever the tests find paid was paid inside SetItemCodeWithCount.
  // The scene owns the popup; the caller only borrows it.
  StageClearRewardUI& Reward(const std::string& code, int count) {
    engine::GameObject* made = SimpleScript::MakeObjectWithParent(StageClearRewardUI::kPath, MainUI());
    auto& popup = *made->GetComponent<StageClearRewardUI>();
    popup.SetItemCodeWithCount(code, count);
    return popup;
  }
  TimeOverUI& TimeOver() {
    engine::GameObject* made = SimpleScript::MakeObjectWithParent(TimeOverUI::kPath, MainUI());
    // The stage mode has to be set before this call, because the tests read the choice of buttons
    // straight after this one frame.
    RunFrames(1);
    return *made->GetComponent<TimeOverUI>();
  }
};

TEST_F(ClearPopups, CoinAndCashPayAtOnceAndShowTheirAmount) {
  struct Case {
    const char* code;
    int count;
    long long coin;
    long long cash;
    const char* label;
  };
  for (Case c : {Case{"Coin", 3000, 3000, 0, "CoinCountLabel"}, Case{"Cash", 3, 0, 3, "CashCountLabel"}}) {
    SCOPED_TRACE(c.code);
    // Both balances start from zero on each pass; otherwise the 3000 coins of the first case would
    // still be there in the second.
    Record()._Coin = 0;
    Record()._Cash = 0;
    StageClearRewardUI& popup = Reward(c.code, c.count);
    EXPECT_EQ(Record()._Coin, c.coin);
    EXPECT_EQ(Record()._Cash, c.cash);
    // The expected text hangs on the count: 3000 must show its thousands separator, 3 has none. A
    // new case with another count needs its text added here.
    EXPECT_EQ(Text(popup.GetGameObject(), c.label), c.count == 3000 ? "3,000" : "3");
    EXPECT_TRUE(Shown(popup.GetGameObject(), "InfoLabel"));
    EXPECT_TRUE(Shown(popup.GetGameObject(), "Effect"));
    // Currency goes straight to the balance and leaves no message to collect, unlike the item in
    // the next test.
    EXPECT_TRUE(Record()._MessageList.empty());
    popup.TouchHide();
    EXPECT_FALSE(popup.GetGameObject().ActiveSelf());
    EXPECT_EQ(Record()._Coin, c.coin) << "hiding neither undoes nor repeats";
  }
}

TEST_F(ClearPopups, AnItemGoesToTheMailboxAndTheIconShowsAPieceOfItsOwn) {
  StageClearRewardUI& popup = Reward("Weapon_000001", 1);
  ASSERT_EQ(Record()._MessageList.size(), 1u);
  const MessageData& entry = *Record()._MessageList[0];
  EXPECT_EQ(entry._ItemData->_ItemCode, "Weapon_000001");
  EXPECT_EQ(entry._Count, 1);
  EXPECT_GT(entry._ItemData->_PassiveData._ATK, 0) << "a rolled piece";
  EXPECT_TRUE(Record()._Inventory.empty());
  auto* icon = popup._ItemIconTarget->GetComponentInChildren<ItemIcon>(true);
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(icon->_ItemData, nullptr);
  EXPECT_EQ(icon->_ItemData->_ItemCode, "Weapon_000001");
  // Compares addresses, not contents: the icon and the mailbox carry the same code but hold
  // separate objects.
  EXPECT_NE(icon->_ItemData.get(), entry._ItemData.get());
  EXPECT_TRUE(Shown(popup.GetGameObject(), "ItemInfoLabel"));
}

TEST_F(ClearPopups, AnUnknownCodePutsNothingInTheMailbox) {
  // The capture has to exist before the popup is filled, since the line it looks for is logged
  // during that call.
  engine::LogCapture capture;
  Reward("Gold", 5);
  EXPECT_TRUE(Record()._MessageList.empty());
  EXPECT_EQ(Record()._Coin, 0);
  EXPECT_TRUE(capture.Contains("\"Gold\" is no item"));
}

TEST_F(ClearPopups, TimeOverFadesToTheLobbyOneGameSecondLater) {
  // The flag is static, so its value is kept here and put back at the end for the tests that
  // follow.
  const bool fadeIn = LobbyMainUI::_FadeIn;
  LobbyMainUI::_FadeIn = false;
  // Values other than zero, so that the zeros expected after the scene change prove a reset.
  MainSceneMgr::_GetCoin = 40;
  MainSceneMgr::_PlayTime = 99;
  TimeOverUI& screen = TimeOver();
  EXPECT_TRUE(Shown(screen.GetGameObject(), "LobbyBtn"));
  EXPECT_FALSE(Shown(screen.GetGameObject(), "RaidBtn"));
  ASSERT_TRUE(engine::Input::PressObject(screen.GetTransform().Find("LobbyBtn")->GetGameObject()));
  RunFrames(1);
  // The screen vanishes by its scale, while the change of scene is still to come.
  EXPECT_EQ(screen.GetTransform().LocalScale().x, 0.0f) << "gone at once";
  int fadeOuts = 0;
  for (FIFO* fade : MainUIMgr::Singleton->_EffectUI->GetComponentsInChildren<FIFO>(true))
    if (fade->_Type == FIFOType::FadeOut) ++fadeOuts;
  EXPECT_EQ(fadeOuts, 1);
  // One frame and 0.9 seconds stay short of the one-second delay; the further 0.2 take it to about
  // 1.1, past the change.
  RunSeconds(0.9);
  EXPECT_EQ(Active(), MainSceneMgr::kSceneName);
  RunSeconds(0.2);
  EXPECT_EQ(Active(), "LobbyScene");
  EXPECT_EQ(MainSceneMgr::_GetCoin, 0);
  EXPECT_EQ(MainSceneMgr::_PlayTime, 0);
  EXPECT_TRUE(LobbyMainUI::_FadeIn);
  LobbyMainUI::_FadeIn = fadeIn;
}

TEST_F(ClearPopups, TheRaidButtonKillsOnlyTheLivingAndCloses) {
  for (bool fallen : {false, true}) {
    SCOPED_TRACE(fallen);
    Enter(Adventure("Stage_1_1_1"));
    // The clock of a raid ran out: the same party, the raid's death.
    MainSceneMgr::_StageData->_StageMode = StageMode::Raid;
    TimeOverUI& screen = TimeOver();
    EXPECT_TRUE(Shown(screen.GetGameObject(), "RaidBtn"));
    EXPECT_FALSE(Shown(screen.GetGameObject(), "LobbyBtn"));
    Player& me = *Mgr().GetMyCharPlayer();
    // The first pass has a living player, whose death routine must start; in the second he is
    // already down and it must not start again.
    me._IsDie = fallen;
    screen.GotoRaidLobby();
    EXPECT_EQ(me.IsRoutineRunning("PlayerDie_TypeD"), !fallen);
    // No frame has run since the call, so the screen must already be gone from its parent when
    // GotoRaidLobby returns.
    EXPECT_EQ(MainUIMgr::Singleton->_MainUI->GetTransform().Find("TimeOverUI(Clone)"), nullptr);
  }
}

}  // namespace

}  // namespace qv
