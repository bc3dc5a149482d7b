/*
 * Runs a boss through patterns of timed steps and checks when the scheduler starts the next
 * pattern, when the boss's holds are given back and which step lists are accepted from JSON. The
 * fixture registers a pattern built from a test's own steps, names it in the boss's table row and
 * then creates the boss near the hero, whose BossActionMgr starts the pattern as frames run. The
 * row is shared table data, so it is copied before a test and put back afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/Monster.h"
#include "battle/Player.h"
#include "combat/BossAction.h"
#include "combat/BossActionMgr.h"
#include "core/CustomData.h"
#include "engine/object/Resources.h"
#include "engine/time/Time.h"
#include "shops/CharData.h"
#include "tables/Boss_Db.h"
#include "tables/Monster_Db.h"
#include "tables/TableRegistry.h"
#include "tests/battle/DirectorFixture.h"

namespace qv {
namespace {

constexpr const char* kBoss = "Spider_Boss_0101";

using Steps = std::vector<MyBossActionList>;

MyBossActionList Step(BossActionType type, float duration, float delay, bool jump = false) {
  MyBossActionList step;
  step._ActionType = type;
  step._Duration = duration;
  step._FinishDelay = delay;
  step._Jump = jump;
  // A skill step needs a code; the JSON reader refuses one without it.
  if (type == BossActionType::UseSkill) step._SkillCode = "Spider_Web_Skill_01";
  return step;
}

class BossPattern : public DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    EnterEmptyMap();
    saved_ = *Row();
  }
  void TearDown() override {
    *Row() = saved_;
    DirectorTest::TearDown();
  }
  // The registry gives out const rows. The cast lets a test edit the row in place, so a change is
  // seen by whoever reads the table until TearDown restores it.
  static Boss_DbRow* Row() { return const_cast<Boss_DbRow*>(TableRegistry::_Boss_DB->GetRow(kBoss)); }
  static Player& Me() { return *Mgr().GetMyCharPlayer(); }
  // The boss, with the one pattern "TestPattern" in both bands, aimed at the hero.
  Monster& Boss(const Steps& steps, const char* coolDown = "2") {
    // The steps are captured by value because the builder runs later, when the caller's temporary
    // list may be gone.
    engine::Resources::Register("Skill/BossSkill/TestPattern",
                                [steps] { return BossAction::Build("TestPattern", steps); });
    Row()->_Action_Cool_Time = coolDown;
    // One code with weight 1 in both bands, so whichever band the hit points select, the draw can
    // only give this pattern.
    Row()->_HP_100_Action = Row()->_HP_50_Action = {"TestPattern"};
    Row()->_HP_100_Probability = Row()->_HP_50_Probability = {1};
    const std::string prefab = TableRegistry::_Monster_DB->GetRow(kBoss)->_PrefabName;
    engine::GameObject* object =
        engine::Instantiate("Mob/" + prefab, Me().GetTransform().Position() + engine::Vector3{6, 0, 0});
    Monster& boss = *object->GetComponent<Monster>();
    boss.SetMobCode(1, kBoss, MyCharType::Boss);
    boss._CharData->_HP = boss._CharData->_PassiveData._MaxHP = 100000;
    boss._Target = &Me();
    return boss;
  }
  static BossActionMgr& Sched(Monster& boss) { return *boss.GetComponentInChildren<BossActionMgr>(); }
  Boss_DbRow saved_{};
};

TEST_F(BossPattern, BandsBagsAndTheDevelopersList) {
  // A weight is turned into copies: A with 3 and B with 1 fill a bag of four, three of them A.
  EXPECT_EQ(BossActionMgr::GetActionCodeList({"A", "B"}, {3, 1}),
            (std::vector<std::string>{"A", "A", "A", "B"}));
  Monster& boss = Boss({Step(BossActionType::Wait, 1, 0)});
  RunFrames(1);
  BossActionMgr& mgr = Sched(boss);
  mgr._Action100List = {"Full"};
  mgr._Action50List = {"Half"};
  struct Case {
    int percent;
    const char* bag;
  };
  // The bands meet at 50: 51 still draws from the upper list, 50 and 0 from the lower. 101 belongs
  // to neither and gives null.
  for (Case c : {Case{100, "Full"}, Case{51, "Full"}, Case{50, "Half"}, Case{0, "Half"}}) {
    ASSERT_NE(mgr.GetActionCodeList(c.percent), nullptr);
    EXPECT_EQ(mgr.GetActionCodeList(c.percent)->front(), c.bag) << c.percent;
  }
  EXPECT_EQ(mgr.GetActionCodeList(101), nullptr);
  // _BossActionList is static, so it is kept here and restored at the end for the tests that
  // follow.
  const std::vector<std::string> kept = CustomData::_BossActionList;
  CustomData::_BossActionList = {"C", "B", "A"};
  mgr.SetAllActionCodeList();
  EXPECT_EQ(mgr._Action100List, CustomData::_BossActionList);
  EXPECT_EQ(mgr._Action50List, CustomData::_BossActionList);
  CustomData::_BossActionList = kept;
}

TEST_F(BossPattern, TheSchedulerCountsTheStepsButNotInvulnerability) {
  BossAction wait;
  wait._BossActionList = {Step(BossActionType::Wait, 2, 1)};
  BossAction guarded;
  guarded._BossActionList = {Step(BossActionType::SafeMode, 3, 1), Step(BossActionType::UseSkill, 2, 0.5f)};
  EXPECT_FLOAT_EQ(BossActionMgr::GetActionDuraion(wait), 3.0f);
  // The SafeMode step's 3 + 1 s are left out, leaving 2 + 0.5 for the skill.
  EXPECT_FLOAT_EQ(BossActionMgr::GetActionDuraion(guarded), 2.5f);

  // A cool-down of 2 and a counted 3 s: the second pattern 5 s after the first, while the first
  // runs 0.1 + 2 + 2 + 1 = 5.1 s.
  Monster& boss = Boss({Step(BossActionType::Wait, 2, 1)});
  RunFrames(1);
  BossActionMgr& mgr = Sched(boss);
  ASSERT_EQ(mgr._ActionList.size(), 1u);
  engine::Ref<engine::GameObject> first = mgr._ActionList.front();
  // The samples at about 4.95, 5.05 and 5.15 s sit on either side of the second start at 5 s and
  // the first pattern's end at 5.1 s. In between, both patterns are listed at once.
  RunSeconds(4.95);
  EXPECT_EQ(mgr._ActionList.size(), 1u);
  RunSeconds(0.1);
  EXPECT_EQ(mgr._ActionList.size(), 2u);
  EXPECT_TRUE(first);
  RunSeconds(0.1);
  EXPECT_FALSE(first) << "a finished pattern removes itself";
}

TEST_F(BossPattern, PausesNeverLeaveTheBossFrozen) {
  // The skill frees the boss 1.5 s after it started; the pause that began meanwhile holds on
  // until its own end, then the boss walks and swings again.
  Monster& boss = Boss({Step(BossActionType::UseSkill, 0.5f, 0.5f), Step(BossActionType::Wait, 2, 0)}, "30");
  RunFrames(1);
  RunSeconds(1.0);
  EXPECT_TRUE(boss._AtkStop);
  RunSeconds(1.0);
  // _AtkStop is true while some hold is on, and Has asks for one of them. At this point the
  // skill's own time is over, so the check names the pause.
  EXPECT_TRUE(boss._AtkStop.Has(UnitHolds::BossWait));
  EXPECT_FALSE(boss.GetGo());
  RunSeconds(3.0);
  EXPECT_FALSE(boss._AtkStop);
  EXPECT_TRUE(boss.GetGo());

  // A pattern cut short mid-groggy gives its hold back.
  Monster& other = Boss({Step(BossActionType::Groggy, 5, 0)}, "30");
  RunFrames(1);
  RunSeconds(0.5);
  ASSERT_TRUE(other._AtkStop);
  // Switching the pattern object off is the interruption. No frame runs before the checks, so the
  // hold must be released by the deactivation itself.
  Sched(other)._ActionList.front()->SetActive(false);
  EXPECT_FALSE(other._AtkStop);
  EXPECT_TRUE(other.GetGo());
}

TEST_F(BossPattern, AJumpLandsWithItsShakeAfterItsTime) {
  Monster& boss = Boss({Step(BossActionType::GotoPlayer, 1, 0, true)}, "30");
  RunFrames(1);
  RunFrames(2);
  EXPECT_FLOAT_EQ(boss._Collider->LocalPosition().y, 10.0f);
  EXPECT_TRUE(boss._AtkStop.Has(UnitHolds::Jump));
  // Just under the one-second jump the hold is still on; 0.15 s later the boss is down and free.
  // The collider's scale gets another 0.15 s to return to 1.
  RunSeconds(0.9);
  EXPECT_TRUE(boss._AtkStop.Has(UnitHolds::Jump));
  RunSeconds(0.15);
  EXPECT_FALSE(boss._AtkStop.Has(UnitHolds::Jump));
  EXPECT_FLOAT_EQ(boss._Collider->LocalPosition().y, 0.0f);
  EXPECT_EQ(boss.GetTransform().Find("Body/Char")->LocalPosition(), (engine::Vector3{0, 0, 0}));
  RunSeconds(0.15);
  EXPECT_FLOAT_EQ(boss._Collider->LocalScale().x, 1.0f);
  // Moved onto the hero.
  const engine::Vector3 d = boss.GetTransform().Position() - Me().GetTransform().Position();
  // The squared ground distance below 4 means within 2 units, from a start 6 units away.
  EXPECT_LT(d.x * d.x + d.z * d.z, 4.0f);
}

TEST_F(BossPattern, StepListsReadFromContent) {
  struct Case {
    const char* json;
    bool reads;
  };
  // The refused lists fail for different reasons: an unknown action, a skill step without a code,
  // a negative duration and a missing list key. All five texts are valid JSON, which the
  // dereferenced parse result below depends on.
  const Case cases[] = {
      {R"({"_BossActionList": [{"_ActionType": "GotoPlayer", "_Duration": 1, "_Jump": true}]})", true},
      {R"({"_BossActionList": [{"_ActionType": "Fly"}]})", false},
      {R"({"_BossActionList": [{"_ActionType": "UseSkill", "_Duration": 1}]})", false},
      {R"({"_BossActionList": [{"_ActionType": "Wait", "_Duration": -1}]})", false},
      {R"({"steps": []})", false},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(MyBossActionList::ListFromJson(*engine::Json::Parse(c.json), error).has_value(), c.reads)
        << c.json;
  }
}

}  // namespace
}  // namespace qv
