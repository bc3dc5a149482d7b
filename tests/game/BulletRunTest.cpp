// The first stages are cleared by a developer switch, so the run needs the developer tools.
#ifdef QV_DEV_TOOLS

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/MainSceneMgr.h"
#include "battle/Monster.h"
#include "battle/Player.h"
#include "combat/Arrow.h"
#include "combat/Bullet.h"
#include "combat/Gun.h"
#include "core/CustomData.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/ScopedSetting.h"
#include "shops/CharData.h"
#include "tests/game/GameFixture.h"

namespace {

// A new player's road to stage 1-5, the first with both stage bullets and archers: stages 1-1
// to 1-4 are won at once by the developer's automatic clear (1-1 after its opening cut-scene),
// then the switch goes off and 1-5, new, is played: the hero walks up to an archer.
class BulletRunTest : public gametest::GameTest {
 protected:
  void TearDown() override {
    switches_.reset();
    GameTest::TearDown();
  }
  void UseSwitches(const char* file) {
    switches_.reset();
    switches_ = std::make_unique<engine::ScopedSetting>(qv::CustomData::kSwitchesSetting,
                                                        (ScriptDir() / file).string());
  }
  static std::string SceneName() { return engine::SceneManager::GetActiveScene().Name(); }
  static qv::MainSceneMgr* Mgr() { return qv::MainSceneMgr::Singleton(); }
  template <class T>
  static std::vector<T*> Flying() {
    qv::MainSceneMgr* mgr = Mgr();
    if (!mgr || !mgr->_Pool) return {};
    return mgr->_Pool->GetGameObject().GetComponentsInChildren<T>(false);
  }
  // Game seconds until the text shows; false when it never did.
  bool WaitFor(const std::string& text, double seconds) {
    for (double waited = 0.0; waited < seconds; waited += 0.25) {
      if (OnScreen(text)) return true;
      Wait(0.25);
    }
    return OnScreen(text);
  }
  bool EnterStage(const std::string& slot) {
    // What the lobby greets a returning player with: notes and the package offer.
    for (int i = 0; i < 6 && !Pressable("World map"); ++i) {
      if (Pressable("OK")) Press("OK");
      else if (Pressable("Not now")) Press("Not now");
      Wait(0.5);
    }
    if (!Press("World map")) return false;
    if (!filled_ && !Press("AutoHpPotionBtn")) return false;
    filled_ = true;
    if (!Press("Set off")) return false;
    RunFrames(2);
    if (!Press(slot)) return false;
    RunFrames(1);
    if (OnScreen("Enter anyway?") && !Press("Enter")) return false;
    Wait(4.5);
    return SceneName() == "MainScene" && Mgr();
  }

  std::unique_ptr<engine::ScopedSetting> switches_;
  bool filled_ = false;
};

TEST_F(BulletRunTest, ANewStagesBulletsCrossTheMapAndArchersShootTheHero) {
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  UseSwitches("dev_bullets.json");
  ASSERT_TRUE(ReachLobbyAsNewPlayer("Robin"));
  for (const char* slot : {"1-1 New", "1-2 New", "1-3 New", "1-4 New"}) {
    ASSERT_TRUE(EnterStage(slot)) << slot << Screen();
    if (std::string(slot) == "1-1 New") {
      // The opening cut-scene: walk up to the box and break it.
      Front().HoldKey(engine::KeyCode::D, 1.2);
      Wait(1.2);
      Front().HoldKey(engine::KeyCode::Space, 3.0);
      Wait(21.0);
    }
    ASSERT_TRUE(WaitFor("Stage clear!", 20.0)) << slot << Screen();
    if (std::string(slot) != "1-4 New") {
      EXPECT_TRUE(Flying<qv::Bullet>().empty()) << slot << ": a stage without stage bullets";
    }
    if (std::string(slot) == "1-4 New") UseSwitches("dev_bullets_off.json");
    // The first-clear reward and the level-up screens, as they come.
    for (int i = 0; i < 4 && !Pressable("To the lobby"); ++i) {
      ASSERT_TRUE(Press("OK")) << Screen();
      Wait(0.5);
    }
    ASSERT_TRUE(Press("To the lobby")) << Screen();
    ASSERT_TRUE(WaitUntil([] { return SceneName() == "LobbyScene"; })) << Screen();
    Wait(2.0);
  }

  ASSERT_TRUE(EnterStage("1-5 New")) << Screen();
  EXPECT_EQ(Mgr()->_BulletTime, "11~15");
  // Walked by the keys towards the nearest archer until it shoots.
  std::set<const qv::Bullet*> bullets;
  std::set<const qv::Arrow*> arrows;
  bool crossed = false;
  engine::KeyCode held = engine::KeyCode::None;
  for (int frame = 0; frame < 60 * 60 && !(crossed && !arrows.empty()); ++frame) {
    for (qv::Bullet* bullet : Flying<qv::Bullet>()) {
      bullets.insert(bullet);
      // From a corner past the middle of the map.
      const engine::Vector3 at = bullet->GetTransform().Position();
      if (std::abs(at.x) < 2.0f && std::abs(at.z) < 2.0f) crossed = true;
    }
    for (qv::Arrow* arrow : Flying<qv::Arrow>()) arrows.insert(arrow);
    if (!Mgr() || !Mgr()->_MyChar) break;
    engine::KeyCode want = engine::KeyCode::None;
    const engine::Vector3 me = Mgr()->_MyChar->Position();
    float best = 1e9f;
    engine::Vector3 to;
    for (const auto& mob : Mgr()->_MonsterList) {
      if (!mob || !mob->Find(qv::Gun::kName)) continue;
      const engine::Vector3 d = mob->Position() - me;
      if (d.x * d.x + d.z * d.z < best) {
        best = d.x * d.x + d.z * d.z;
        to = d;
      }
    }
    if (best < 1e9f && best > 16.0f) {
      want = KeyToward(to);
    }
    HoldInstead(held, want);
    RunFrames(1);
  }
  if (held != engine::KeyCode::None) engine::Input::ReleaseKey(held);
  EXPECT_GE(bullets.size(), 2u) << Screen();
  EXPECT_TRUE(crossed) << Screen();
  EXPECT_FALSE(arrows.empty()) << "the archer shoots the hero" << Screen();
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

}  // namespace

#endif  // QV_DEV_TOOLS
