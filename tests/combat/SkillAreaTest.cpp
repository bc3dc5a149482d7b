/*
 * Casts skill areas from a held monster and checks when their hit boxes open and close, how often
 * they strike, where the areas land and when the whole skill is removed. Look supplies settings
 * with known times, and a case changes the ones it is about. Cast puts a builder for these
 * settings behind a test path, makes the object at the caster, then sets its target and last its
 * caster. Events are timed by running frames and adding up game time. The content case at the end
 * only parses JSON.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "battle/MainSceneMgr.h"
#include "battle/Monster.h"
#include "battle/Player.h"
#include "combat/SkillAreaData.h"
#include "combat/SkillObj.h"
#include "combat/SkillParent.h"
#include "core/SimpleScript.h"
#include "engine/log/LogCapture.h"
#include "engine/object/Resources.h"
#include "engine/time/Time.h"
#include "shops/CharData.h"
#include "tables/Monster_Db.h"
#include "tests/battle/DirectorFixture.h"

namespace qv {
namespace {

constexpr const char* kPath = "Skill/MobSkill/TestArea";

class SkillArea : public DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    EnterEmptyMap();
    // Any monster will do as a caster, so the first row of the table is taken. It stands 12 units
    // away, which keeps areas left at the caster clear of the own character.
    const std::string mob(TableRegistry::_Monster_DB->rowNames.front());
    const std::string prefab = TableRegistry::_Monster_DB->GetRow(mob)->_PrefabName;
    engine::GameObject* object =
        engine::Instantiate("Mob/" + prefab, Me().GetTransform().Position() + engine::Vector3{12, 0, 0});
    caster_ = object->GetComponent<Monster>();
    caster_->SetMobCode(1, mob, MyCharType::Monster);
    caster_->Hold();
    RunFrames(1);
  }
  static Player& Me() { return *Mgr().GetMyCharPlayer(); }
  static SkillAreaData Look(bool mark, int areas = 1) {
    SkillAreaData data;
    data._MarkSpriteHideTime = 2.0f;
    data._HitStartDelay = 0.3f;
    data._HitDuraion = 0.5f;
    data._HideTime = 1.0f;
    data._MoveToTarget = true;
    // The first area is named "Hold" and the others "Area"; the scatter case depends on the name,
    // because a "Hold" area keeps its place at the centre.
    for (int i = 0; i < areas; ++i) data._Areas.push_back({i == 0 ? "Hold" : "Area", {}, 1.0f, mark});
    return data;
  }
  // Made as a monster makes its skills: at the caster, aimed at the hero.
  SkillParent& Cast(const SkillAreaData& data, std::optional<engine::Vector3> aim = std::nullopt) {
    // Registered again on each call, so the path builds the settings of the latest cast. The
    // lambda holds its own copy of them and does not depend on the caller's variable.
    engine::Resources::Register(kPath, [data] { return SkillParent::Build("TestArea", data); });
    engine::GameObject* made = SimpleScript::MakeObjectWithParent(kPath, caster_->GetTransform().Position());
    SkillParent& skill = *made->GetComponent<SkillParent>();
    skill.SetTargetPosition(aim.value_or(Me().GetTransform().Position()));
    skill.SetUnitWithSkillATK(*caster_, 1.0f);
    return skill;
  }
  Monster* caster_ = nullptr;
};

TEST_F(SkillArea, TheHitBoxOpensAfterTheMarkAndTheDelay) {
  struct Case {
    bool mark;
    double opens;  // game seconds after the area is switched on
  };
  // With a mark the box waits for the mark's 2.0 s and then the 0.3 s delay, 2.3 s in all. Without
  // one only the delay counts, plus one frame of 1/60 s.
  for (Case c : {Case{true, 2.3}, Case{false, 0.3 + 1.0 / 60.0}}) {
    // Aimed where nobody stands: a hit box that strikes closes early.
    SkillParent& skill = Cast(Look(c.mark), caster_->GetTransform().Position() + engine::Vector3{0, 0, 8});
    SkillObj& area = *skill.GetSkillObjList().front();
    EXPECT_TRUE(area.GetGameObject().ActiveSelf());
    EXPECT_FALSE(area._HitObj->ActiveSelf()) << "no strike in the creating frame";
    EXPECT_EQ(area._MarkMat.has_value(), c.mark);
    double t = 0.0;
    // -1 means not seen yet. If the box fails to open, the loop still ends at 4 s and the
    // comparisons below fail.
    double opened = -1.0;
    double closed = -1.0;
    while (t < 4.0 && closed < 0.0) {
      RunFrames(1);
      t += engine::Time::deltaTime;
      const bool open = area._HitObj && area._HitObj->ActiveSelf();
      if (open && opened < 0.0) opened = t;
      if (!open && opened >= 0.0 && closed < 0.0) closed = t;
    }
    EXPECT_NEAR(opened, c.opens, 0.04) << c.mark;
    EXPECT_NEAR(closed - opened, 0.5, 0.04) << c.mark;
    engine::Destroy(&skill.GetGameObject());
    RunFrames(1);
  }
}

TEST_F(SkillArea, PulsingHitsStrikeEveryQuarterSecond) {
  SkillAreaData data = Look(false);
  data._HitStartDelay = 0.0f;
  data._HitDuraion = 1.0f;
  data._HitATKSpeed = 4.0f;
  // The maximum is raised along with the health, so the strikes can neither kill the character nor
  // leave it above its limit.
  Me()._CharData->_HP = Me()._CharData->_PassiveData._MaxHP = 1000000;
  Cast(data);
  int hits = 0;
  int hp = Me()._CharData->_HP;
  // 80 frames are about 1.3 s, enough to run past the 1 s window. A strike is counted when health
  // drops within a frame, so its size does not matter.
  for (int frame = 0; frame < 80; ++frame) {
    RunFrames(1);
    if (Me()._CharData->_HP < hp) ++hits;
    hp = Me()._CharData->_HP;
  }
  // At the opening and at 0.25, 0.5 and 0.75 s; the window closes at 1 s.
  EXPECT_GE(hits, 4);
  EXPECT_LE(hits, 5);
}

TEST_F(SkillArea, AllAreasAtOnceThenTheRootGoesAndIsRemoved) {
  SkillAreaData data = Look(true, 3);
  data._HideTime = 0.5f;
  SkillParent& skill = Cast(data);
  for (const auto& area : skill.GetSkillObjList()) EXPECT_TRUE(area->GetGameObject().ActiveSelf());
  // This reference turns empty when the object is destroyed, which is how the case tells removal
  // from mere hiding.
  engine::Ref<engine::GameObject> root = &skill.GetGameObject();
  // The mark's 2.0 s and the hide time of 0.5 s put the end at 2.5 s, and the two looks fall 0.1 s
  // on either side. The hide time thus runs from the end of the mark and cuts off a hit window
  // that would last until 2.8 s.
  RunSeconds(2.4);
  EXPECT_TRUE(root && root->ActiveSelf());
  RunSeconds(0.2);
  EXPECT_FALSE(root) << "a finished root is destroyed, not kept";

  // A map clear hides every skill in flight.
  engine::Ref<engine::GameObject> other = &Cast(data).GetGameObject();
  RunFrames(1);
  MainSceneMgr::MyDestroyObject.Raise();
  RunFrames(1);
  EXPECT_FALSE(other);
}

TEST_F(SkillArea, ScatterOnlyWhenMovingToTheTarget) {
  struct Case {
    bool move;
    bool scattered;
  };
  // When moving, the root goes to the own character and the areas spread around it; otherwise it
  // stays at the caster and _RandomPosition has no effect.
  for (Case c : {Case{true, true}, Case{false, false}}) {
    SkillAreaData data = Look(true, 3);
    data._MoveToTarget = c.move;
    data._RandomPosition = 3.0f;
    SkillParent& skill = Cast(data);
    const engine::Vector3 at = skill.GetTransform().Position();
    const engine::Vector3 aim = c.move ? Me().GetTransform().Position() : caster_->GetTransform().Position();
    EXPECT_NEAR(at.x, aim.x, 0.01f) << c.move;
    bool moved = false;
    for (const auto& area : skill.GetSkillObjList()) {
      const engine::Vector3 p = area->GetTransform().LocalPosition();
      if (area->GetGameObject().Name() == "Hold") {
        EXPECT_EQ(p.x, 0.0f);
      }
      // The offsets are random, so it is enough that one area has left the centre.
      moved = moved || p.x != 0.0f || p.z != 0.0f;
    }
    EXPECT_EQ(moved, c.scattered) << c.move;
    engine::Destroy(&skill.GetGameObject());
  }
}

TEST_F(SkillArea, ContentReadsAndRejectsBrokenEntries) {
  struct Case {
    const char* json;
    bool reads;
  };
  // The first entry gives a single time and still reads, so the remaining settings are optional.
  // An empty list of areas, a radius of 0 and a number for _ShakeCam are refused.
  const Case cases[] = {
      {R"({"_MarkSpriteHideTime": 1, "areas": [{"radius": 1}]})", true},
      {R"({"areas": []})", false},
      {R"({"areas": [{"radius": 0}]})", false},
      {R"({"_ShakeCam": 1, "areas": [{"radius": 1}]})", false},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(SkillAreaData::FromJson(*engine::Json::Parse(c.json), error).has_value(), c.reads) << c.json;
    // The error text stays empty exactly when the entry reads, so a refusal without a reason fails
    // here as well.
    EXPECT_EQ(error.empty(), c.reads) << c.json;
  }
}

}  // namespace
}  // namespace qv
