#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/MainSceneMgr.h"
#include "combat/RandomEffectOn.h"
#include "combat/Skill_ObjectOn.h"
#include "combat/SpriteAni.h"
#include "engine/log/LogCapture.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/battle/DirectorFixture.h"

namespace qv {
namespace {

class SkillEffects : public DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    Enter(Adventure("Stage_1_2_1"));
    RunFrames(1);
  }
  // An effect with n pieces and, with a mark, one mark piece; made off and switched on, as the
  // attack picture that holds it is.
  static Skill_ObjectOn& Sequence(int n, bool mark, float destroyTime) {
    engine::GameObject& root = engine::GameObject::Create("Pieces");
    root.SetActive(false);
    if (mark) {
      engine::GameObject& m = engine::GameObject::Create("Mark", &root);
      engine::GameObject::Create("Shade", &m).AddComponent<engine::SpriteRenderer>();
    }
    Skill_ObjectOn& sequence = root.AddComponent<Skill_ObjectOn>();
    for (int i = 0; i < n; ++i)
      sequence._ObjList.emplace_back(&engine::GameObject::Create("Piece_" + std::to_string(i), &root));
    sequence._ObjectOnTime = 0.1f;
    sequence._DestroyTime = destroyTime;
    root.SetActive(true);
    return sequence;
  }
};

TEST_F(SkillEffects, PiecesComeOneByOneAfterTheMark) {
  struct Case {
    bool mark;
    double firstPiece;  // the fade-in: 51 passes of a frame each (a wait of 0.01 s), then 0.5 s
  };
  for (Case c : {Case{true, 51.0 / 60.0 + 0.5}, Case{false, 0.0}}) {
    Skill_ObjectOn& sequence = Sequence(3, c.mark, 5.0f);
    EXPECT_FALSE(sequence._ObjList[0]->ActiveSelf());
    EXPECT_EQ(sequence._MarkMat.empty(), !c.mark);
    if (c.mark) {
      EXPECT_FLOAT_EQ(sequence._MarkMat.front()->GetColor("_TintColor").a, 0.0f);
    }
    RunFrames(1);
    RunSeconds(c.firstPiece + 0.05);
    EXPECT_TRUE(sequence._ObjList[0]->ActiveSelf()) << c.mark;
    EXPECT_FALSE(sequence._ObjList[2]->ActiveSelf()) << c.mark;
    RunSeconds(0.25);
    EXPECT_TRUE(sequence._ObjList[2]->ActiveSelf()) << c.mark;
    engine::Destroy(&sequence.GetGameObject());
  }
}

TEST_F(SkillEffects, TheEffectGoesWhenItsPiecesAreGoneOrAtAMapClear) {
  // Only the mark is left: that counts as nothing left.
  Skill_ObjectOn& empty = Sequence(0, true, 0.0f);
  engine::Ref<engine::GameObject> a = &empty.GetGameObject();
  RunSeconds(0.2);
  EXPECT_FALSE(a);
  engine::Ref<engine::GameObject> b = &Sequence(2, false, 0.0f).GetGameObject();
  RunSeconds(0.5);
  EXPECT_TRUE(b);
  MainSceneMgr::MyDestroyObject.Raise();
  EXPECT_FALSE(b);
  // A mark with no piece to fade is logged and skipped.
  engine::LogCapture log;
  engine::GameObject& root = engine::GameObject::Create("Bare");
  engine::GameObject::Create("Mark", &root);
  root.AddComponent<Skill_ObjectOn>();
  EXPECT_TRUE(log.Contains("a mark without pieces"));
}

TEST_F(SkillEffects, FramesTakeTurnsAndAnEmptyListDoesNothing) {
  struct Case {
    int frames;
    int shownAfterOneStep;  // a single frame is switched on and off in one step
  };
  for (Case c : {Case{3, 1}, Case{1, 0}, Case{0, 0}}) {
    engine::LogCapture log;
    engine::GameObject& root = engine::GameObject::Create("Picture");
    root.SetActive(false);
    SpriteAni& ani = root.AddComponent<SpriteAni>();
    ani._DelayTime = 0.1f;
    for (int i = 0; i < c.frames; ++i)
      ani._SpriteList.emplace_back(&engine::GameObject::Create("Frame_" + std::to_string(i), &root));
    root.SetActive(true);
    int shown = 0;
    for (const auto& frame : ani._SpriteList) shown += frame->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, c.shownAfterOneStep) << c.frames;
    if (c.frames == 3) {
      RunSeconds(0.12);
      EXPECT_TRUE(ani._SpriteList[1]->ActiveSelf());
      EXPECT_FALSE(ani._SpriteList[0]->ActiveSelf());
    }
    EXPECT_EQ(log.Contains("has no frames"), c.frames == 0);
    engine::Destroy(&root);
  }
}

// Counts how often its object is switched on.
class Enables : public engine::Component {
 public:
  int count = 0;
  void OnEnable() override { ++count; }
};

TEST_F(SkillEffects, EveryChildIsRestartedOnce) {
  engine::GameObject& root = engine::GameObject::Create("Dust");
  std::vector<Enables*> puffs;
  for (int i = 0; i < 3; ++i)
    puffs.push_back(&engine::GameObject::Create("Puff", &root).AddComponent<Enables>());
  root.AddComponent<RandomEffectOn>();
  RunFrames(1);
  EXPECT_EQ(puffs[0]->count, 2);
  RunSeconds(1.1);
  // Made on, then each switched off and on again once.
  for (Enables* puff : puffs) EXPECT_EQ(puff->count, 2);
}

}  // namespace
}  // namespace qv
