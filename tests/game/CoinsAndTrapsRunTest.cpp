/*
 * Plays stage 1-1 in the real game to check that beaten monsters pay coins and that each kind of
 * trap wounds the hero. ReachStage takes a new player from the title into battle with a chosen
 * trap type, and each test then changes the hero or the monsters so that one effect stands out.
 * The trap tests steer with the movement keys in short steps until the hero loses health. Objects
 * on the map are found through the director's pool, so the helpers that use it work only once the
 * battle scene is up, or give an empty result before that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/MainSceneMgr.h"
#include "battle/Monster.h"
#include "battle/Player.h"
#include "combat/Coin.h"
#include "combat/Gimmick.h"
#include "combat/MyGimmickType.h"
#include "core/TopInfoScript.h"
#include "core/UserMgr.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "shops/CharData.h"
#include "stages/StageData.h"
#include "tests/game/GameFixture.h"

namespace {

// A new player's stage 1-1 past its opening cut-scene: the monsters drop coins, and on a stage
// that rolled a trap the spikes hurt the hero.
class CoinsAndTrapsRunTest : public gametest::GameTest {
 protected:
  static std::string SceneName() { return engine::SceneManager::GetActiveScene().Name(); }
  static qv::MainSceneMgr* Director() { return qv::MainSceneMgr::Singleton(); }
  // Null outside a battle, including the moments between scenes, so loops that cross maps test
  // InBattle before using it.
  static qv::Player* Me() { return Director() ? Director()->GetMyCharPlayer() : nullptr; }
  static bool InBattle() { return SceneName() == "MainScene" && Me() != nullptr; }
  static qv::QVUserData& Record() { return qv::UserMgr::Singleton->_QVUserData; }

  // From the title to the first map of stage 1-1; `gimmick` is what the stage request rolled.
  bool ReachStage(qv::MyGimmickType gimmick) {
    SetLanguage(engine::SystemLanguage::English);
    StartGame();
    if (!ReachLobbyAsNewPlayer("Robin")) return false;
    // The opening cut-scene is another run's subject.
    Record()._EventCodeList.push_back("Event_Cut_01");
    if (!Press("World map") || !Press("AutoHpPotionBtn") || !Press("Set off")) return false;
    RunFrames(2);
    if (!Press("1-1 New")) return false;
    // Pressing the stage slot is what creates the request, so it cannot be changed any earlier.
    if (!qv::MainSceneMgr::_StageData) return false;
    // Overwrites the rolled trap while the battle scene is still to come, so the map is built with
    // the wanted type and the test does not depend on chance.
    qv::MainSceneMgr::_StageData->_GimmickType = gimmick;
    if (!WaitUntil([] { return InBattle(); })) return false;
    RunFrames(2);
    return true;
  }
  // Gives the text of the first wallet label found in the scene. The fallback is a sentence that
  // can equal no amount, so a missing label fails the comparison with a readable reason.
  static std::string HudCoins() {
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().RootObjects())
      for (qv::TopInfoScript* bar : root->GetComponentsInChildren<qv::TopInfoScript>())
        if (bar->_CoinLabel) return bar->_CoinLabel->Text();
    return "no wallet on the HUD";
  }
  template <class T>
  static std::vector<T*> Live() {
    // Stays empty while there is no director or pool, which lets callers poll during a scene
    // change.
    std::vector<T*> live;
    if (Director() && Director()->_Pool)
      for (T* item : Director()->_Pool->GetComponentsInChildren<T>()) live.push_back(item);
    return live;
  }
  // One step of the movement keys toward the point, as the player steers: along the longer
  // side, or the other one when something stands in the way.
  void StepToward(engine::Vector3 to) {
    const engine::Vector3 at = Me()->GetTransform().Position();
    const float dx = to.x - at.x;
    const float dz = to.z - at.z;
    // The comparison picks the longer side and blocked_ flips the choice. With dx = 3 and dz = 1
    // the hero presses D; if the last step got nowhere, true != true gives false and he presses W
    // instead. Equal distances count as x.
    const bool alongX = (std::abs(dx) >= std::abs(dz)) != blocked_;
    if (alongX) Front().HoldKey(dx > 0 ? engine::KeyCode::D : engine::KeyCode::A, 0.1);
    else Front().HoldKey(dz > 0 ? engine::KeyCode::W : engine::KeyCode::S, 0.1);
    Wait(0.1);
    const engine::Vector3 now = Me()->GetTransform().Position();
    // A step that moved less than 0.05 in x and z together counts as stopped by an obstacle. This
    // is worked out anew each step, so a detour that moves the hero lasts one step before the
    // longer side is tried again.
    blocked_ = std::abs(now.x - at.x) + std::abs(now.z - at.z) < 0.05f;
  }
  // The trap nearest to the hero.
  static qv::Gimmick* Nearest(const std::vector<qv::Gimmick*>& traps) {
    const engine::Vector3 at = Me()->GetTransform().Position();
    auto distance = [at](qv::Gimmick* trap) {
      const engine::Vector3 p = trap->GetTransform().Position();
      return std::abs(p.x - at.x) + std::abs(p.z - at.z);
    };
    // The list must not be empty, since min_element would then return the end, which cannot be
    // dereferenced. Distance is the sum of the x and z gaps, matching a walk along one axis at a
    // time.
    return *std::min_element(traps.begin(), traps.end(),
                             [&](qv::Gimmick* a, qv::Gimmick* b) { return distance(a) < distance(b); });
  }

 private:
  // Carries the outcome of one StepToward call into the next.
  bool blocked_ = false;
};

TEST_F(CoinsAndTrapsRunTest, FallenMonstersScatterCoinsThatTheHeroCollects) {
  ASSERT_TRUE(ReachStage(qv::MyGimmickType::None));
  // A reference into the hero's live data, so raising it takes effect in the battle; max keeps a
  // higher value as it is.
  std::int32_t& atk = Me()->_CharData->_PassiveData._ATK;
  atk = std::max(atk, 400);
  // Read before the automatic play starts, so every coin collected from then on counts toward the
  // difference.
  const std::int64_t wallet = Record()._Coin;
  ASSERT_TRUE(Press("Auto"));
  bool scattered = false;
  bool shown = false;
  // Up to 600 steps of 0.1 s, a minute of game time. Both sightings are remembered, because the
  // coins on the ground and the gain text need not be there in the same step.
  for (int step = 0; step < 600 && !(scattered && shown && qv::MainSceneMgr::_GetCoin > 0); ++step) {
    Wait(0.1);
    if (!InBattle()) continue;
    scattered = scattered || !Live<qv::Coin>().empty();
    shown = shown || OnScreen("+ ");
  }
  EXPECT_TRUE(scattered) << Screen();
  EXPECT_TRUE(shown) << Screen();
  EXPECT_GT(qv::MainSceneMgr::_GetCoin, 0);
  // No frame runs between these reads, so a coin picked up late cannot change one side without the
  // other.
  EXPECT_EQ(Record()._Coin, wallet + qv::MainSceneMgr::_GetCoin);
  // The HUD's wallet shows the new balance.
  EXPECT_EQ(HudCoins(), engine::Format::N0(Record()._Coin));
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

TEST_F(CoinsAndTrapsRunTest, OnASpikeStageTheSpikesHurtTheHeroOnly) {
  ASSERT_TRUE(ReachStage(qv::MyGimmickType::Gashi));
  std::vector<qv::Gimmick*> spikes = Live<qv::Gimmick>();
  // Nearest below needs at least one spike, so the test has to stop here if the map has too few.
  ASSERT_GE(spikes.size(), 3u) << Screen();
  EXPECT_TRUE(OnScreen("^")) << Screen();
  // The monsters keep still, so the hero's wounds are the spikes'.
  for (const auto& mob : Director()->_MonsterList)
    if (auto* monster = mob ? mob->GetGameObject().GetComponent<qv::Monster>() : nullptr) monster->Hold();
  Me()->_CharData->_PassiveData._Miss = 0;
  const int full = Me()->_CharData->_HP;
  qv::Gimmick* target = Nearest(spikes);
  const engine::Vector3 spot = target->GetTransform().Position();
  // Stops at the first lost health, or after 200 steps of 0.1 s, about 20 seconds of walking.
  for (int step = 0; step < 200 && Me()->_CharData->_HP == full; ++step) StepToward(spot);
  ASSERT_LT(Me()->_CharData->_HP, full) << Screen();
  // Several hits may land within one step, so the loss has to be a whole multiple of one hit: at
  // 10 damage a loss of 20 passes, while 15 leaves 5 and fails.
  EXPECT_EQ((full - Me()->_CharData->_HP) % target->_Damage, 0);
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

TEST_F(CoinsAndTrapsRunTest, OnALineMonsterStageTheLineMonstersHurtTheHero) {
  ASSERT_TRUE(ReachStage(qv::MyGimmickType::LineMonster));
  for (const auto& mob : Director()->_MonsterList)
    if (auto* monster = mob ? mob->GetGameObject().GetComponent<qv::Monster>() : nullptr) monster->Hold();
  Me()->_CharData->_PassiveData._Miss = 0;
  const int full = Me()->_CharData->_HP;
  bool seen = false;
  // They come every 4 to 14 s and leave after a few: chase whichever stands.
  for (int step = 0; step < 600 && Me()->_CharData->_HP == full; ++step) {
    // Fetched again each step, because a line monster from an earlier step may have left by now.
    std::vector<qv::Gimmick*> lines = Live<qv::Gimmick>();
    if (lines.empty()) {
      Wait(0.1);
      continue;
    }
    seen = true;
    StepToward(Nearest(lines)->GetTransform().Position());
  }
  const std::vector<qv::Gimmick*> lines = Live<qv::Gimmick>();
  ASSERT_TRUE(seen || !lines.empty()) << Screen();
  ASSERT_LT(Me()->_CharData->_HP, full) << Screen();
  // The damage of one hit can be read only from a line monster still on the map; if the last one
  // has gone, the lost health alone decides.
  if (!lines.empty()) {
    EXPECT_EQ((full - Me()->_CharData->_HP) % lines.front()->_Damage, 0);
  }
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

}  // namespace
