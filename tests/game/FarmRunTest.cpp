/*
 * Plays a visit to the farm from the lobby and back, driving the character with held movement keys
 * and the farmer's menu with button presses. The farm is opened by writing a stage into the saved
 * record and restarting, so no stage has to be fought first. Spot reads a target's place from the
 * loaded map and WalkTo steers there by comparing positions step by step, both going through the
 * battle scene's director. With the developer tools built in, a scripted run covers the farm as
 * well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/MainSceneMgr.h"
#include "battle/Player.h"
#include "core/UserMgr.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Label.h"
#include "meta/FarmMgrUI.h"
#include "meta/FarmPotal.h"
#include "tests/game/GameFixture.h"

namespace {

class FarmRunTest : public gametest::GameTest {
 protected:
  static std::string SceneName() { return engine::SceneManager::GetActiveScene().Name(); }
  // Null while no director exists, as during a scene change, so the result is fetched anew at each
  // use and not kept across waits.
  static qv::Player* Me() {
    qv::MainSceneMgr* director = qv::MainSceneMgr::Singleton();
    return director ? director->GetMyCharPlayer() : nullptr;
  }
  // Walks the own character by the W/A/S/D keys until it is within reach of the point; false
  // when it never got there.
  bool WalkTo(engine::Vector3 point, float reach) {
    // Steers with one key at a time, x first and then z. With a reach of 1 and an offset of x 3, z
    // -2, it holds D until x is within 1, then S until z is. The 400 steps of 0.05 s give up after
    // about 20 s of game time.
    engine::KeyCode held = engine::KeyCode::None;
    bool there = false;
    for (int step = 0; step < 400 && !there; ++step) {
      qv::Player* me = Me();
      if (!me) break;
      const engine::Vector3 d = point - me->GetTransform().Position();
      // Height is ignored and each axis is tested on its own, so the reach is a square: with a
      // reach of 1, an offset of 0.9 on both axes counts as there.
      there = std::abs(d.x) <= reach && std::abs(d.z) <= reach;
      engine::KeyCode want = engine::KeyCode::None;
      if (!there) {
        if (std::abs(d.x) > reach) want = d.x > 0 ? engine::KeyCode::D : engine::KeyCode::A;
        else want = d.z > 0 ? engine::KeyCode::W : engine::KeyCode::S;
      }
      // Keys change only when the direction does, and the old key is released before the new one
      // is held, so two directions never add up.
      if (want != held) {
        if (held != engine::KeyCode::None) engine::Input::ReleaseKey(held);
        if (want != engine::KeyCode::None) engine::Input::HoldKey(want);
        held = want;
      }
      Wait(0.05);
    }
    // On arrival the loop has already let go of the key. This covers running out of steps or
    // losing the character, where a key left held would carry over into later steps.
    if (held != engine::KeyCode::None) engine::Input::ReleaseKey(held);
    Wait(0.1);
    return there;
  }
  // The name tags over the farmer and the delivery box.
  static std::vector<std::string> TagTexts() {
    std::vector<std::string> texts;
    engine::GameObject* world = engine::GameObject::Find("WorldUI");
    if (!world) return texts;
    // Only labels directly under an object called "Name" count, which keeps other world texts such
    // as chat out. The caller compares the order too.
    for (engine::Label* label : world->GetComponentsInChildren<engine::Label>())
      if (label->GetGameObject().GetTransform().Parent()->GetGameObject().Name() == "Name")
        texts.push_back(label->Text());
    return texts;
  }
  // Gives the origin when the director, the map or the child is missing, so a wrong child name
  // shows up as a walk to the wrong place.
  static engine::Vector3 Spot(const char* child) {
    qv::MainSceneMgr* director = qv::MainSceneMgr::Singleton();
    engine::GameObject* map = director ? director->_Map.Get() : nullptr;
    engine::Transform* t = map ? map->GetTransform().Find(child) : nullptr;
    return t ? t->Position() : engine::Vector3{};
  }
};

TEST_F(FarmRunTest, ThePlayerWalksTalksToTheFarmerUsesTheMenuAndLeavesByThePortal) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(ReachLobbyAsNewPlayer("Robin"));
  // The farm opens after stage 1-2; that stage's clear, as the stage clear stores it.
  qv::UserMgr::Singleton->_QVUserData._OpenStageList.push_back("Stage_1_3_1");
  // Must come before the restart, since the next start works from the stored record and not from
  // the one in memory.
  qv::UserMgr::Singleton->SaveUserData();
  RestartGame();
  ASSERT_TRUE(StartAsGuest());
  ASSERT_TRUE(ReachLobby());
  ASSERT_TRUE(Press("OK"));
  ASSERT_TRUE(Press("Farm"));
  ASSERT_TRUE(WaitUntil([] { return SceneName() == "MainScene" && Me() != nullptr; }));
  Wait(0.5);
  EXPECT_TRUE(OnScreen("My farm")) << Screen();
  EXPECT_EQ(TagTexts(), (std::vector<std::string>{"Farmer", "Delivery box"}));
  EXPECT_TRUE(OnScreen("music: BlackSmith_01")) << Screen();
  // Checked before the walk, so the button seen later is known to come from standing near the
  // farmer.
  EXPECT_FALSE(Pressable("Talk"));

  // The farmer's chat comes every few seconds; walking up to him lights the talk button.
  ASSERT_TRUE(WalkTo(Spot("FarmNPC"), 1.0f));
  ASSERT_TRUE(Pressable("Talk")) << Screen();
  ASSERT_TRUE(Press("Talk"));
  RunFrames(1);
  auto* menu = engine::GameObject::Find("FarmMgrUI(Clone)");
  ASSERT_NE(menu, nullptr);
  // The character is frozen while the menu is open; the end of the menu part checks that he can
  // move again, which the walk to the portal needs.
  EXPECT_TRUE(Me()->_Freeze);
  ASSERT_TRUE(Press("+5"));
  EXPECT_EQ(menu->GetComponent<qv::FarmMgrUI>()->_SeedCount, 5);
  EXPECT_TRUE(OnScreen("250")) << Screen();
  ASSERT_TRUE(Press("Max"));
  ASSERT_TRUE(Press("-1"));
  // One less than the maximum is 4, so "Max" settles on 5 here.
  EXPECT_EQ(menu->GetComponent<qv::FarmMgrUI>()->_SeedCount, 4);
  EXPECT_FALSE(Pressable("Level up"));
  ASSERT_TRUE(Press("Clear"));
  EXPECT_TRUE(OnScreen("The field has been cleared.")) << Screen();
  RunFrames(2);
  EXPECT_EQ(engine::GameObject::Find("FarmMgrUI(Clone)"), nullptr);
  EXPECT_FALSE(Me()->_Freeze);

  // Back into the door it started in: the door armed when it was left.
  WalkTo(Spot("FarmPotal"), 0.2f);
  ASSERT_TRUE(WaitUntil([] { return SceneName() == "LobbyScene"; }));
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

}  // namespace

#ifdef QV_DEV_TOOLS
#include "core/CustomData.h"
#include "engine/testing/ScopedSetting.h"

namespace {

// The same run as `qv --headless --script tests/scripts/dev_farm.txt`.
TEST_F(FarmRunTest, TheScriptedFarmRunPlaysThrough) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  // A local guard is enough here, as it lives until the end of the test and so covers the whole
  // script.
  engine::ScopedSetting switches(qv::CustomData::kSwitchesSetting, (ScriptDir() / "dev_farm.json").string());
  const bool played = PlayScript("dev_farm.txt");
  ASSERT_TRUE(played);
  EXPECT_EQ(SceneName(), "LobbyScene");
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

}  // namespace
#endif  // QV_DEV_TOOLS
