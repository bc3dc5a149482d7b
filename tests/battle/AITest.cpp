/*
 * Runs units under AI control for simulated frames and checks the target, heading, potion use,
 * dodging or casting that follows. The fixture enters a stage and empties it of monsters, and its
 * helpers put in units that are frozen in place. A case writes state straight into the director,
 * the hero or the AI, lets frames pass and reads the same objects back. Cases with a league
 * fighter set the mode through League before they build the fighter, and the auto-play cases
 * switch the AI on before they place anything.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/AI.h"
#include "battle/Monster.h"
#include "battle/MyController.h"
#include "battle/Player.h"
#include "core/MyUtil.h"
#include "engine/log/LogCapture.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/physics/SphereCollider.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"
#include "online/MyLeagueMode.h"
#include "tables/Config_Db.h"
#include "tables/Monster_Db.h"
#include "tests/battle/DirectorFixture.h"

namespace qv {
namespace {

// The adventure map with its own wave removed; each case places what it needs.
class AISteering : public DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    Enter(Adventure("Stage_1_2_1"));
    RunFrames(1);
    // Entries can be null, so each is checked before its object is destroyed. The list is then
    // cleared as well, since destroying an object does not take its entry out, and one more frame
    // runs before the case begins.
    for (const auto& mob : Mgr()._MonsterList)
      if (mob) engine::Destroy(&mob->GetGameObject());
    Mgr()._MonsterList.clear();
    RunFrames(1);
  }
  static Player& Me() { return *Mgr().GetMyCharPlayer(); }
  static AI& MyAI() { return *Me()._AI; }
  // The AI switched on as the auto-play button does; the hero held in place so distances stay.
  static void AutoPlay() {
    Me().GetTransform().Find("AI")->GetGameObject().SetActive(true);
    Me().SetFreeze(true);
  }
  // Uses the first row of the monster table, so no case depends on a particular monster. SetUp
  // emptied the director's list, so the new monster is entered there by hand.
  static Monster& Place(engine::Vector3 at) {
    const std::string code(TableRegistry::_Monster_DB->rowNames.front());
    engine::GameObject* object =
        engine::Instantiate("Mob/" + TableRegistry::_Monster_DB->GetRow(code)->_PrefabName, at);
    Monster& monster = *object->GetComponent<Monster>();
    monster.SetMobCode(1, code, MyCharType::Monster);
    monster.SetFreeze(true);
    Mgr()._MonsterList.emplace_back(&object->GetTransform());
    return monster;
  }
  // Height is dropped, so only the heading about the y axis counts. The two points must differ in
  // x or z, or there is no direction to look along.
  static float YawTowards(const engine::Transform& from, engine::Vector3 to) {
    const engine::Vector3 d = to - from.Position();
    return engine::Quaternion::LookRotation({d.x, 0.0f, d.z}).EulerAngles().y;
  }
  // Gives the shorter way round the circle, so headings on both sides of north compare well: 350
  // and 10 differ by 340, and min(340, 20) gives 20.
  static float YawGap(float a, float b) {
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
  }
  // A league fighter of the character templates, steered by its AI as the arena builds it.
  static Player& Fighter(MyCharType type, int hp, engine::Vector3 at) {
    // Maximum and current hit points both start at hp, so a case that needs a wounded fighter
    // lowers _HP afterwards. SetAI comes last, when record, type and holds are already set.
    engine::GameObject* object = engine::Instantiate("Character/MyChar/Char_01_0", at);
    Player& fighter = *object->GetComponent<Player>();
    auto data = std::make_shared<CharData>();
    data->_CharBaseCode = "Char_01";
    data->_PassiveData._MaxHP = hp;
    data->_HP = hp;
    fighter.SetCharDataWithCharType(data, type);
    fighter.SetFreeze(true);
    fighter._AtkStop.Set(UnitHolds::Skill, true);
    fighter.SetAI();
    return fighter;
  }
  // Writes to the stage data shared by the whole scene, so call it before Fighter.
  static void League(bool itemMode) {
    MainSceneMgr::_StageData->_StageMode = StageMode::League;
    MainSceneMgr::_StageData->_LeagueMode = MyLeagueMode::OneVsOne;
    MainSceneMgr::_StageData->_IsItemMode = itemMode;
  }
};

TEST_F(AISteering, SearchTakesTheNearestMonsterStrictlyInsideAHundredUnits) {
  AutoPlay();
  const engine::Vector3 here = MyAI().GetTransform().Position();
  Monster& near = Place(here + engine::Vector3{10, 0, 0});
  // Also inside the range, so the first check is about which monster is nearer and not about which
  // one is in reach.
  Place(here + engine::Vector3{0, 0, 99.9f});
  RunFrames(2);
  EXPECT_EQ(Me()._Target.Get(), &near);
  // Alone at exactly 100 the monster is never chosen: the old target stays.
  engine::Destroy(&near.GetGameObject());
  // This also drops the monster at 99.9 from the list, although its object is not destroyed.
  // Otherwise it would still be a valid choice below.
  Mgr()._MonsterList.clear();
  // At 150 it is out of reach of the search, so it can only be the target because the next line
  // sets it.
  Monster& old = Place(here + engine::Vector3{0, 0, 150});
  Me()._Target = &old;
  Place(MyAI().GetTransform().Position() + engine::Vector3{100, 0, 0});
  RunSeconds(1.2);
  EXPECT_EQ(Me()._Target.Get(), &old);
}

TEST_F(AISteering, AfterTheClearAutoPlayFacesTheExitUnlessTheStickIsDeflected) {
  AutoPlay();
  Mgr()._FinishPotal = &engine::GameObject::Create("Exit").GetTransform();
  // The exit lies towards -x and the monster towards +x, so facing the exit cannot be confused
  // with facing the target.
  Mgr()._FinishPotal->SetPosition(Me().GetTransform().Position() + engine::Vector3{-6, 0, 4});
  Monster& mob = Place(Me().GetTransform().Position() + engine::Vector3{5, 0, 0});
  Me()._Target = &mob;
  Mgr()._MapClear = true;
  for (int frame = 0; frame < 5; ++frame) {
    // The hero is turned to 0, 17, 34, 51 and 68 degrees in turn, all far from the exit's heading
    // of about 304, so each single frame has to bring the heading back.
    Me().GetTransform().SetEulerAngles({0, 17.0f * static_cast<float>(frame), 0});
    RunFrames(1);
    EXPECT_LT(YawGap(Me().GetTransform().EulerAngles().y,
                     YawTowards(MyAI().GetTransform(), Mgr()._FinishPotal->Position())),
              1.0f);
  }
  EXPECT_TRUE(MyAI()._GoToPotal);
  // The joystick reports a deflection in its own step; the AI leaves the unit alone that frame.
  MyController& stick = *Me().GetComponent<MyController>();
  // With the component disabled, its own step cannot overwrite the flag set by hand during the
  // three frames.
  stick.SetEnabled(false);
  stick._ControllStart = true;
  // 123 degrees is nearly opposite the exit, so even a little steering would break the narrow
  // tolerance below.
  Me().GetTransform().SetEulerAngles({0, 123, 0});
  RunFrames(3);
  EXPECT_NEAR(Me().GetTransform().EulerAngles().y, 123.0f, 0.01f);
  stick._ControllStart = false;
  stick.SetEnabled(true);
}

TEST_F(AISteering, LeagueHitPointsDecidePotionAndDodging) {
  League(true);
  Mgr()._LeagueHpPotionList = {"Item_000001"};
  struct Case {
    int hp;
    bool potion;
    bool dodges;
  };
  // The maximum is 100, so hit points read as percent. A potion is wanted at 75 and below, and
  // dodging lasts down to 65: 76 drinks nothing, while 64 drinks but gives up dodging and forgets
  // its bullets.
  for (const Case c :
       {Case{75, true, true}, Case{76, false, true}, Case{65, true, true}, Case{64, true, false}}) {
    Player& fighter = Fighter(MyCharType::Monster, 100, {3, 0, 3});
    AI& ai = *fighter._AI;
    // Dodging and one bullet are planted by hand, so the frame only has to decide whether to keep
    // them.
    ai._DodgeBullet = true;
    ai._TargetBullet.emplace_back(&engine::GameObject::Create("Bullet").GetTransform());
    fighter._CharData->_HP = c.hp;
    RunFrames(1);
    EXPECT_EQ(ai.IsRoutineRunning("UseHpPotionInPvp"), c.potion) << c.hp;
    EXPECT_EQ(ai._DodgeBullet, c.dodges) << c.hp;
    EXPECT_EQ(ai._TargetBullet.empty(), !c.dodges) << c.hp;
    engine::Destroy(&fighter.GetGameObject());
    RunFrames(1);
  }
}

TEST_F(AISteering, ALeagueFighterWhoseHitPointsNeverChangeCastsNoSkill) {
  League(true);
  Player& fighter = Fighter(MyCharType::FreeForAll, 100, {3, 0, 3});
  AI& ai = *fighter._AI;
  // Two slots are set so that a count of zero casts cannot come from having no slots.
  ai._SkillSlotCount = 2;
  RunSeconds(3);
  EXPECT_EQ(ai._UseSkillCount, 0);
  EXPECT_FALSE(fighter._SkillOn);
}

TEST_F(AISteering, TwoPotionCodesGiveAtMostThreeDrinksSpacedByTheCoolDown) {
  League(true);
  Mgr()._LeagueHpPotionList = {"Item_000001", "Item_000002"};
  Player& fighter = Fighter(MyCharType::Monster, 10000, {3, 0, 3});
  AI& ai = *fighter._AI;
  ai._SkillSlotCount = 0;
  const float coolDown = static_cast<float>(MyUtil::GetConfigDB()->_Action_CoolTime[1]);
  std::vector<double> drinks;
  double clock = 0.0;
  // With a cool-down of 10 this is 60 * 66 = 3960 frames, or 66 seconds at sixty frames a second.
  // That leaves time for more than three drinks, so stopping at three is a limit and not the end
  // of the run.
  for (int frame = 0; frame < 60 * static_cast<int>(6.0f * (coolDown + 1.0f)); ++frame) {
    // Wounded again before each frame, so every drink is wanted.
    fighter._CharData->_HP = 1000;
    const int before = ai._UseHpPotionCount;
    RunFrames(1);
    clock += engine::Time::deltaTime;
    if (ai._UseHpPotionCount != before) drinks.push_back(clock);
  }
  ASSERT_EQ(drinks.size(), 3u);
  // The times are sums of frame steps, so a thousandth of a second is allowed for rounding. With a
  // cool-down of 10 the gap must be at least 10.499.
  for (std::size_t i = 1; i < drinks.size(); ++i) EXPECT_GE(drinks[i] - drinks[i - 1], coolDown + 0.5 - 1e-3);
}

TEST_F(AISteering, ANoticedBulletCloseByTurnsTheFighterAway) {
  League(false);
  Player& fighter = Fighter(MyCharType::Monster, 100, {0, 0, 0});
  AI& ai = *fighter._AI;
  ai._AddBulletLv = 1000000;
  engine::GameObject& bullet = engine::GameObject::Create("Bullet");
  bullet.SetTag("Bullet");
  bullet.GetTransform().SetPosition({2, 0, 0});
  RunFrames(1);
  ASSERT_TRUE(ai._DodgeBullet);
  engine::GameObject& sensor = engine::GameObject::Create("Check", &bullet);
  sensor.SetTag("Check");
  engine::SphereCollider& sphere = sensor.AddComponent<engine::SphereCollider>();
  sphere.SetIsTrigger(true);
  sphere.SetRadius(0.2f);
  // The trigger is called directly, so the case does not depend on the physics step finding the
  // overlap.
  ai.OnTriggerEnter(sphere);
  ASSERT_EQ(ai._TargetBullet.size(), 1u);
  // Starts out facing the bullet, so the fighter has to turn half a circle to pass.
  fighter.GetTransform().SetEulerAngles({0, 90, 0});
  RunSeconds(2);
  // Looking away from a bullet on +x is looking along -x.
  EXPECT_LT(YawGap(fighter.GetTransform().EulerAngles().y, 270.0f), 5.0f);
  // Leaving the sight forgets it.
  ai.OnTriggerExit(sphere);
  EXPECT_TRUE(ai._TargetBullet.empty());
}

TEST_F(AISteering, AMonsterSightNamesNoCharacterRowAndLogsNothing) {
  // The capture opens before the monster is placed, so messages logged while it is being built
  // count too.
  engine::LogCapture capture;
  Monster& mob = Place({4, 0, 4});
  AI& ai = *mob.GetComponentInChildren<AI>(true);
  EXPECT_EQ(ai._SkillSlotCount, 0);
  EXPECT_TRUE(capture.Texts().empty()) << ::testing::PrintToString(capture.Texts());
}

}  // namespace
}  // namespace qv
