/*
 * Drives the battle HUD and the on-screen stick through presses, touches and keys, and checks what
 * they do to the time scale, the player character and the windows that open. Input passes from the
 * stick to MyController, which turns the character and starts or stops its walk. Auto-play, game
 * speed and the time scale live in static state that outlasts a map, so the tests set them before
 * entering one and the fixture resets the time scale at the end. Most effects are read one frame
 * after the input, since the HUD and stick react when a frame runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/AI.h"
#include "battle/BodyCollider.h"
#include "battle/MyController.h"
#include "battle/UIJoystick.h"
#include "core/FIFO.h"
#include "core/SimpleScript.h"
#include "engine/input/Input.h"
#include "engine/log/LogCapture.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/time/Time.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/Widget.h"
#include "stages/PauseUI.h"
#include "tests/battle/DirectorFixture.h"

namespace qv {
namespace {

class HudControls : public DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    // The farm keeper belongs to another screen; a named stand-in.
    engine::Resources::Register(MainUIMgr::kFarmMgrPath,
                                [] { return &engine::GameObject::Create("FarmMgrUI"); });
    Enter(Adventure("Stage_1_2_1"));
  }
  void TearDown() override {
    // The time scale is global, and tests here leave it sped up. It goes back to 1 before the base
    // teardown so that the next test runs at normal speed.
    engine::Time::timeScale = 1.0f;
    DirectorTest::TearDown();
  }
  static MainUIMgr& Hud() { return *MainUIMgr::Singleton; }
  static Player& Me() { return *Mgr().GetMyCharPlayer(); }
  // A missing parent or child counts as not shown, so callers need no null checks of their own.
  static bool Shown(engine::Transform* parent, const char* child) {
    engine::Transform* found = parent ? parent->Find(child) : nullptr;
    return found && found->GetGameObject().ActiveSelf();
  }
  static engine::Transform& Speed() { return Hud()._SpeedUpUI->GetTransform(); }
  static UIJoystick& Stick() {
    return *engine::GameObject::FindWithTag(UIJoystick::kTag)->GetComponent<UIJoystick>();
  }
  // Touches are given in screen points while the stick sits in the UI's world, so its position
  // goes through the UI camera first.
  static engine::Vector2 StickCentre() {
    engine::UiCamera* camera = engine::UiRoot::Active()->GetCamera();
    const engine::Vector3 at = camera->WorldToScreenPoint(Stick().GetTransform().Position());
    return {at.x, at.y};
  }
  static bool UnderMainUI(const std::string& name) {
    return Hud()._MainUI->GetTransform().Find(name) != nullptr;
  }
};

TEST_F(HudControls, SpeedFacesSwitchTheTimeScaleAndShowTheOtherFace) {
  struct Case {
    const char* face;
    float scale;
    bool up;
    const char* shown;
  };
  // The order of the cases matters: pressing face 1 speeds the game up and brings out face 2,
  // which is the one the second case presses.
  for (Case c : {Case{"1", 1.8f, true, "2"}, Case{"2", 1.0f, false, "1"}}) {
    ASSERT_TRUE(engine::Input::PressObject(Speed().Find(c.face)->GetGameObject())) << c.face;
    RunFrames(1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, c.scale) << c.face;
    EXPECT_EQ(MainSceneMgr::_OnGameSpeedUp, c.up) << c.face;
    EXPECT_FLOAT_EQ(MainSceneMgr::_GameSpeed, c.scale) << c.face;
    EXPECT_TRUE(Shown(&Speed(), c.shown)) << c.face;
    EXPECT_FALSE(Shown(&Speed(), c.shown[0] == '1' ? "2" : "1")) << c.face;
  }
  // Any other name only redraws the face.
  MainSceneMgr::_GameSpeed = 0.5f;
  // The 0.5 is a value neither face would set, so finding it unchanged shows that the speed was
  // not touched. Face 1 appears because the game is not sped up.
  Hud().SetGameSpeed("Label");
  EXPECT_FLOAT_EQ(MainSceneMgr::_GameSpeed, 0.5f);
  EXPECT_TRUE(Shown(&Speed(), "1"));
}

TEST_F(HudControls, AHudWakingAtSpeedUpShowsTheWayBack) {
  // The flag and the time scale disagree on purpose. Face 2 on waking shows that the HUD goes by
  // the time scale.
  engine::Time::timeScale = MainUIMgr::kSpeedUp;
  MainSceneMgr::_OnGameSpeedUp = false;
  Enter(Adventure("Stage_1_2_1"));
  EXPECT_TRUE(Shown(&Speed(), "2"));
  EXPECT_FALSE(Shown(&Speed(), "1"));
}

TEST_F(HudControls, AutoPlayButtonFlipsTheRunsChoiceAndTheNextMapKeepsIt) {
  // The choice is set before the map is entered, because the HUD takes it up on entering. The
  // first press then turns auto-play on, whatever an earlier test left behind.
  MainSceneMgr::_OnAutoPlay = false;
  Enter(Adventure("Stage_1_2_1"));
  Hud().TouchAutoPlayBtn();
  EXPECT_TRUE(MainSceneMgr::_OnAutoPlay);
  EXPECT_TRUE(Me()._AI->GetGameObject().ActiveSelf());
  EXPECT_FALSE(Me()._CustomMove);
  EXPECT_TRUE(Me()._Go);
  EXPECT_TRUE(Hud()._AutoPlayUI->ActiveSelf());
  EXPECT_TRUE(Hud()._AutoPlayRunEffect->ActiveSelf());
  // The new map brings a new HUD and character, but the choice is static, so auto-play is on again
  // without a press.
  Enter(Adventure("Stage_1_2_1"));
  EXPECT_TRUE(AutoPlayOn());
  Hud().TouchAutoPlayBtn();
  EXPECT_FALSE(MainSceneMgr::_OnAutoPlay);
  EXPECT_TRUE(Me()._CustomMove);
  EXPECT_FALSE(Me()._Go);
  EXPECT_FALSE(Hud()._AutoPlayUI->ActiveSelf());
}

TEST_F(HudControls, AutoPlayWithoutAnOwnCharacterIsLoggedAndChangesNothing) {
  engine::LogCapture log;
  engine::Destroy(&Mgr()._MyChar->GetGameObject());
  RunFrames(1);
  Hud().SetAutoPlayMode(true);
  EXPECT_TRUE(log.Contains("no own character"));
  EXPECT_FALSE(Hud()._AutoPlayUI->ActiveSelf());
}

TEST_F(HudControls, HeldAttackSwingsOncePerIntervalUntilReleased) {
  hero_->_PassiveData._ATKSpeed = 1.0f;
  Me().SetCharDataWithCharType(hero_, MyCharType::Player);
  Hud().SetAutoPlayMode(false);
  std::int32_t last = Me()._UnitID;
  const auto countSwings = [&](double seconds) {
    // The press itself swings at once, before the first counted frame, so a change that has
    // already happened counts as the first swing.
    int swings = Me()._UnitID != last ? 1 : 0;
    last = Me()._UnitID;
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
      RunFrames(1);
      if (Me()._UnitID != last) ++swings;
      last = Me()._UnitID;
    }
    return swings;
  };
  Hud().TouchAttackBtn();
  // Twice pressed: two routines, one release ends both.
  Hud().TouchAttackBtn();
  // At the 53 frames that speed 1.0 takes, swings fall on the press and near frames 53 and 106.
  // The next would come near 159, past the 120 frames counted. The second press must not double
  // the number.
  EXPECT_EQ(countSwings(2.0), 3);
  Hud().TouchUpAttackBtn();
  // The held routine notices the release only when it next runs, so it gets two frames to end
  // before it is looked for.
  RunFrames(2);
  EXPECT_FALSE(Hud().IsRoutineRunning("RunAttackBtn"));
  EXPECT_EQ(countSwings(2.0), 0);
}

TEST_F(HudControls, PauseOpensByModeAndNeverUnderAFade) {
  // The map's opening fade still plays.
  ASSERT_FALSE(Hud()._EffectUI->GetComponentsInChildren<FIFO>().empty());
  Hud().SetPause();
  EXPECT_FALSE(UnderMainUI("PauseUI(Clone)"));
  // Long enough for the opening fade to finish, after which the same call opens the window.
  RunSeconds(1.1);
  Hud().SetPause();
  ASSERT_TRUE(UnderMainUI("PauseUI(Clone)"));
  RunFrames(1);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, PauseUI::kPausedScale);
  // Closing the window is what brings the time scale back to 1, without any call to the HUD.
  engine::Destroy(&Hud()._MainUI->GetTransform().Find("PauseUI(Clone)")->GetGameObject());
  RunFrames(1);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
  // A fade under the full-screen layer (next map, death) blocks it too.
  SimpleScript::MakeObjectWithParent(FIFO::kPath, Hud()._MainUI.Get())->GetComponent<FIFO>()->_Type =
      FIFOType::FadeOut;
  Hud().SetPause();
  EXPECT_FALSE(UnderMainUI("PauseUI(Clone)"));
  engine::Destroy(&Hud()._MainUI->GetTransform().Find("FIFO(Clone)")->GetGameObject());
  RunFrames(1);
  // The mode is read when pause is pressed, so changing it on the running map is enough to get the
  // raid window.
  MainSceneMgr::_StageData->_StageMode = StageMode::Raid;
  Hud().SetPause();
  EXPECT_TRUE(UnderMainUI("RaidPauseUI(Clone)"));
}

TEST_F(HudControls, TalkOpensTheFarmKeeperOnlyAndTheFaceFollowsTheTarget) {
  engine::Transform* talk = Hud().GetTransform().Find("TalkUI");
  Hud().SetMyFarmUI();
  EXPECT_TRUE(talk->GetGameObject().ActiveSelf());
  EXPECT_TRUE(Shown(talk, "0"));
  engine::GameObject& keeper = engine::GameObject::Create("Elder");
  // Having a talk target changes the face from 0 to 1, but only once SetTalkUI redraws it.
  Mgr()._TalkTarget = &keeper;
  Hud().SetTalkUI();
  EXPECT_TRUE(Shown(talk, "1"));
  EXPECT_FALSE(Shown(talk, "0"));
  Hud().TouchTalkBtn();
  EXPECT_EQ(engine::GameObject::Find("FarmMgrUI(Clone)"), nullptr);
  // The button goes by the target's name at the moment of the press, so renaming the same object
  // is enough to open the farm window.
  keeper.SetName("FarmNPC");
  Hud().TouchTalkBtn();
  EXPECT_NE(engine::GameObject::Find("FarmMgrUI(Clone)"), nullptr);
}

TEST_F(HudControls, WeaponIconDrawsTheWornWeaponOrNone) {
  engine::Transform& button = *Hud()._AttackBtn;
  hero_->_Equip_Item.clear();
  // The weapon is worn by id while the inventory has no item 991, so the icon falls back to None.
  // Once an item is stocked under that id, the next redraw finds it.
  Wear(*hero_, MyItemType::Weapon, 991);
  Hud().SetAttackBtnItemIcon();  // an id the inventory no longer holds
  EXPECT_TRUE(Shown(&button, "None"));
  EXPECT_FALSE(Shown(&button, "ItemIcon"));
  Stock(Item("Weapon_000001", MyItemType::Weapon), 991);
  Hud().SetAttackBtnItemIcon();
  EXPECT_FALSE(Shown(&button, "None"));
  EXPECT_TRUE(Shown(&button, "ItemIcon"));
}

TEST_F(HudControls, ClearScreenStopsEveryPlayerOneFrameLater) {
  Hud().SetAutoPlayMode(true);
  Hud().ShowClearUI();
  EXPECT_TRUE(UnderMainUI("StageClearUI(Clone)"));
  // The window is there at once, but the characters keep walking until the next frame, so checking
  // the stop any earlier would fail.
  EXPECT_TRUE(Me()._Go);
  RunFrames(1);
  for (const auto& unit : Mgr()._PlayerList) {
    EXPECT_FALSE(unit->_Go);
    EXPECT_TRUE(unit->_AtkStop);
  }
}

class Joystick : public HudControls {
 protected:
  float Radius() { return Stick().radius; }
  // Down at the centre, moved by `by` radii, one frame each.
  engine::Vector2 Drag(engine::Vector2 by, bool normalize) {
    // The finger stays down on return, so the caller can look at a held stick and has to lift
    // touch 1 itself before the next drag.
    Stick().isNormalize = normalize;
    const engine::Vector2 centre = StickCentre();
    engine::Input::TouchDown(1, centre);
    RunFrames(1);
    engine::Input::TouchMove(1, centre + by * Stick().radius);
    RunFrames(1);
    return Stick().position;
  }
};

TEST_F(Joystick, DragsClampToTheRadius) {
  struct Case {
    engine::Vector2 by;
    bool normalize;
    engine::Vector2 expected;
  };
  // Each part is 1.414, so the drag is two radii long on the diagonal. Normalised it shrinks to
  // length 1, or 0.7071 on each axis; otherwise each axis is cut to 1 separately. A drag of half a
  // radius is kept as it is in either case.
  const float d = 2.0f / std::sqrt(2.0f);
  for (Case c :
       {Case{{2, 0}, true, {1, 0}}, Case{{2, 0}, false, {1, 0}}, Case{{d, d}, true, {0.7071f, 0.7071f}},
        Case{{d, d}, false, {1, 1}}, Case{{0, 0.5f}, true, {0, 0.5f}}}) {
    const engine::Vector2 got = Drag(c.by, c.normalize);
    EXPECT_GT(Radius(), 0.0f);
    EXPECT_NEAR(got.x, c.expected.x, 1e-3f) << c.by.x << "," << c.by.y << " " << c.normalize;
    EXPECT_NEAR(got.y, c.expected.y, 1e-3f) << c.by.x << "," << c.by.y << " " << c.normalize;
    engine::Input::TouchUp(1);
    RunFrames(1);
    EXPECT_EQ(Stick().position.x, 0.0f);
    EXPECT_EQ(Stick().position.y, 0.0f);
    EXPECT_FALSE(Stick().isPressed);
  }
}

TEST_F(Joystick, ASecondFingerChangesNothing) {
  const engine::Vector2 first = Drag({2, 0}, true);
  engine::Input::TouchDown(2, StickCentre());
  RunFrames(1);
  engine::Input::TouchUp(2);
  RunFrames(1);
  // Finger 2 goes down and up on the stick while finger 1 holds it, and neither the owner nor the
  // reading may change.
  EXPECT_EQ(Stick().touchId, 1);
  EXPECT_NEAR(Stick().position.x, first.x, 1e-4f);
}

TEST_F(Joystick, KeysDriveItAndOpposingKeysCancel) {
  engine::Input::HoldKey(engine::KeyCode::W);
  engine::Input::HoldKey(engine::KeyCode::D);
  RunFrames(1);
  EXPECT_NEAR(Stick().position.x, 0.7071f, 1e-3f);
  EXPECT_NEAR(Stick().position.y, 0.7071f, 1e-3f);
  engine::Input::ReleaseKey(engine::KeyCode::D);
  engine::Input::HoldKey(engine::KeyCode::S);
  RunFrames(1);
  EXPECT_EQ(Stick().position.x, 0.0f);
  EXPECT_EQ(Stick().position.y, 0.0f);
  // W and S cancel to zero, but keys are still held, so the stick stays under keyboard control
  // until both are released.
  EXPECT_TRUE(Stick().lastKeyboardInput);
  engine::Input::ReleaseKey(engine::KeyCode::W);
  engine::Input::ReleaseKey(engine::KeyCode::S);
  RunFrames(1);
  EXPECT_FALSE(Stick().lastKeyboardInput);
}

TEST_F(Joystick, NoRangeReadsCentredAndALostTouchIsARelease) {
  // A widget without size gives a radius of 0. Dividing by it would yield NaN, which would spread
  // to the character's direction, so the reading has to be a plain zero.
  Stick().widget->SetSize({0, 0});
  EXPECT_EQ(Drag({2, 0}, true).x, 0.0f);
  EXPECT_FALSE(std::isnan(Stick().position.y));
  engine::Input::TouchUp(1);
  RunFrames(1);
  Stick().widget->SetSize({240, 240});
  Drag({2, 0}, true);
  ASSERT_TRUE(Stick().isPressed);
  // The input forgets the finger without a release reaching the stick.
  Stick().touchId = 7;
  RunFrames(1);
  EXPECT_FALSE(Stick().isPressed);
  EXPECT_EQ(Stick().position.x, 0.0f);
  engine::Input::TouchUp(1);
  RunFrames(1);
}

TEST_F(Joystick, SteersRelativeToTheCameraAndStopsOnRelease) {
  Hud().SetAutoPlayMode(false);
  MyController& controller = *Me().GetComponent<MyController>();
  struct Case {
    engine::Vector2 stick;
    float yaw;
  };
  // The battle camera looks straight down: up is the depth axis.
  for (Case c : {Case{{0, 1}, 0.0f}, Case{{1, 0}, 90.0f}}) {
    // The position is written by hand and Update is called directly, with no frame between, so the
    // controller reads exactly this value.
    Stick().position = c.stick;
    controller.Update();
    EXPECT_TRUE(controller._ControllStart);
    EXPECT_TRUE(Me()._Go);
    const float yaw = Me().GetTransform().EulerAngles().y;
    // Adding a full turn before the remainder maps negative yaws into 0 to 360, so -270 would read
    // as 90.
    EXPECT_NEAR(std::fmod(yaw + 360.0f, 360.0f), c.yaw, 0.05f) << c.stick.x;
  }
  // Just under the dead zone's squared length of 0.001.
  Stick().position = {0.0f, 0.03162f};
  controller.Update();
  EXPECT_FALSE(controller._ControllStart);
  EXPECT_FALSE(Me()._Go);
  // Under auto-play it turns the hero but never stops it.
  Hud().SetAutoPlayMode(true);
  // A centred stick would stop the character under hand steering, as the case above shows. Here
  // the walk belongs to the AI and must go on.
  Stick().position = {};
  controller.Update();
  EXPECT_TRUE(Me()._Go);
}

TEST_F(HudControls, BodyColliderAnswersItsUnitOrNone) {
  engine::LogCapture log;
  EXPECT_EQ(Me()._Collider->GetGameObject().GetComponent<BodyCollider>()->GetUnitComponent(), &Me());
  // The stray object has no unit to belong to, so the lookup answers null and logs a message
  // instead of failing.
  BodyCollider& stray = engine::GameObject::Create("Stray").AddComponent<BodyCollider>();
  EXPECT_EQ(stray.GetUnitComponent(), nullptr);
  EXPECT_TRUE(log.Contains("Unit 컴포넌트가 없음."));
}

}  // namespace
}  // namespace qv
