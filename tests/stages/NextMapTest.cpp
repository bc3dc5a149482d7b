/*
 * Loads the NextMap scene between two battles and checks how long it stays before it switches to
 * the battle scene. Two static flags decide that: _LoadingOn asks for the four-second loading
 * picture, and _AutoStageClearMode skips it. Both are set before the scene loads and put back in
 * TearDown.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/MainSceneMgr.h"
#include "core/CustomData.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineTest.h"
#include "stages/NextMapMgr.h"

namespace qv {
namespace {

class NextMap : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    NextMapMgr::RegisterScene();
    // The battle scene is registered with an empty builder, so the switch can be checked by name
    // without a battle being set up.
    engine::SceneManager::Register(MainSceneMgr::kSceneName, [](engine::Scene&) {});
  }
  void TearDown() override {
    CustomData::_AutoStageClearMode = false;
    // The first transit turns this flag off, so it is turned on again for the next test.
    NextMapMgr::_LoadingOn = true;
    EngineTest::TearDown();
  }
  static std::string Active() { return engine::SceneManager::GetActiveScene().Name(); }
  // Searched anew on each call, because every load of the scene brings a new manager object.
  static NextMapMgr& Mgr() { return *engine::GameObject::Find("NextMapMgr")->GetComponent<NextMapMgr>(); }
  static int PicturesShown() {
    int shown = 0;
    for (engine::Transform* child : Mgr()._LoadingUI->GetTransform().Children())
      if (child->GetGameObject().ActiveSelf()) ++shown;
    return shown;
  }
};

TEST_F(NextMap, FirstTransitShowsOnePictureForFourSeconds) {
  ASSERT_TRUE(NextMapMgr::_LoadingOn);
  LoadSceneNow(NextMapMgr::kSceneName);
  RunFrames(1);
  EXPECT_EQ(PicturesShown(), 1);
  EXPECT_TRUE(Mgr()._BlackPanel->ActiveSelf());
  EXPECT_TRUE(Mgr()._ProgressBar->ActiveSelf());
  // Together with the first frame this stays just under four seconds; the next 0.2 goes past them.
  RunSeconds(3.9);
  EXPECT_EQ(Active(), NextMapMgr::kSceneName);
  RunSeconds(0.2);
  EXPECT_EQ(Active(), MainSceneMgr::kSceneName);
  EXPECT_FALSE(NextMapMgr::_LoadingOn);
}

// Auto clear wins over a wanted loading picture and does not use it up: in the second case
// _LoadingOn is still true afterwards, so a later normal transit shows the picture.
TEST_F(NextMap, LaterTransitsAndAutoClearGoStraightOn) {
  struct Case {
    bool loadingOn;
    bool autoClear;
  };
  for (Case c : {Case{false, false}, Case{true, true}}) {
    NextMapMgr::_LoadingOn = c.loadingOn;
    CustomData::_AutoStageClearMode = c.autoClear;
    LoadSceneNow(NextMapMgr::kSceneName);
    // Asked for in its first frame, switched at that frame's end.
    RunFrames(1);
    EXPECT_EQ(Active(), MainSceneMgr::kSceneName);
    EXPECT_EQ(NextMapMgr::_LoadingOn, c.loadingOn);
  }
}

TEST_F(NextMap, WithoutPicturesOnlyTheBarShows) {
  LoadSceneNow(NextMapMgr::kSceneName);
  // The pictures go before the scene's first frame. An empty list must neither stop the transit
  // nor shorten it.
  engine::DestroyChildren(Mgr()._LoadingUI.Get());
  RunFrames(1);
  EXPECT_EQ(Mgr()._LoadingUI->GetTransform().ChildCount(), 0);
  EXPECT_TRUE(Mgr()._ProgressBar->ActiveSelf());
  RunSeconds(4.1);
  EXPECT_EQ(Active(), MainSceneMgr::kSceneName);
}

}  // namespace
}  // namespace qv
