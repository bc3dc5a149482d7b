/*
 * Runs bullet spawners, pooled bullets, the homing sight and the burst maker through real battle
 * frames on an emptied map and checks what flies, what gets hurt and how the homing count moves.
 * The fixture sets the battle's interval texts and damage, and its helpers place spawners, bullets
 * and monsters at offsets from the player. A spawner works only while frames advance, so the
 * checks on firing follow RunFrames or RunSeconds. Bullets are counted as the active children of
 * the battle pool, so one that has died leaves the count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "battle/MainSceneMgr.h"
#include "battle/Monster.h"
#include "battle/Player.h"
#include "combat/Bullet.h"
#include "combat/BulletMaker.h"
#include "combat/BulletSight.h"
#include "combat/FirstBulletMaker.h"
#include "engine/log/LogCapture.h"
#include "engine/object/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"
#include "shops/CharData.h"
#include "tables/Monster_Db.h"
#include "tests/battle/DirectorFixture.h"

namespace qv {
namespace {

// A stage without stage bullets (its map's spawners stay silent), its monsters gone; each test
// gives the battle the bullet times it needs and places its own spawners and bullets.
class Bullets : public DirectorTest {
 protected:
  // The base fixture comes first because Mgr() and the player exist only once it has built the
  // battle.
  void SetUp() override {
    DirectorTest::SetUp();
    EnterEmptyMap();
    Mgr()._BulletTime = "5~6";
    // Equal ends leave nothing to chance: a homing spawner on the stage row waits exactly 0.5 s
    // between shots.
    Mgr()._HomingBulletTime = "0.5~0.5";
    Mgr()._BulletDamage = 7;
    // At 7 damage a hit the player outlives every test, so no fall can end the battle midway.
    Me()._CharData->_PassiveData._MaxHP = 100000;
    Me()._CharData->_HP = 100000;
    // A frozen body keeps the player where it stands, so offsets from Near() stay valid; tests
    // that need it elsewhere move its transform.
    if (engine::Rigidbody* body = Me()._Rigidbody.Get()) body->SetFrozen(true);
  }
  static Player& Me() { return *Mgr().GetMyCharPlayer(); }
  static engine::Vector3 Near(engine::Vector3 offset) { return Me().GetTransform().Position() + offset; }

  // With stageDB the interval comes from the battle's texts, otherwise from the maker's own 0.5 s.
  // The yaw is the firing direction, 0 being toward +z. Callers may still change fields on the
  // returned maker, as its first shot waits for the next frame.
  static BulletMaker& Spawner(engine::Vector3 at, float yaw, const std::string& bullet, bool stageDB,
                              bool homing = false) {
    engine::GameObject& object = engine::GameObject::Create("TestMaker");
    object.GetTransform().SetPosition(at);
    object.GetTransform().SetEulerAngles({0.0f, yaw, 0.0f});
    BulletMaker& maker = object.AddComponent<BulletMaker>();
    maker._Bullet._Bullet = bullet;
    maker._Bullet._Speed = "0.1";
    maker._SetStageDB = stageDB;
    maker._IsHomingBullet = homing;
    maker._MakeTime = "0.5~0.5";
    return maker;
  }
  // A bullet of the battle pool, standing still at that point.
  static Bullet& Place(const std::string& path, engine::Vector3 at) {
    // No maker is involved here, so the damage a spawner would hand over is copied from the battle
    // by hand.
    engine::GameObject* made = Mgr()._Pool->Spawn(path, at);
    Bullet& bullet = *made->GetComponent<Bullet>();
    bullet._Damage = Mgr()._BulletDamage;
    bullet.SetBulletSpeed(0.0f);
    return bullet;
  }
  static std::vector<Bullet*> Flying() {
    // Passing false leaves out inactive children, which is what hides bullets that have died.
    return Mgr()._Pool->GetGameObject().GetComponentsInChildren<Bullet>(false);
  }
  // Uses whichever monster the table lists first, so no test depends on a particular code. The
  // type is the caller's choice because the same prefab can stand on different sides.
  static Monster& Mob(engine::Vector3 at, MyCharType type) {
    const std::string code(TableRegistry::_Monster_DB->rowNames.front());
    engine::GameObject* object =
        engine::Instantiate("Mob/" + TableRegistry::_Monster_DB->GetRow(code)->_PrefabName, at);
    Monster& mob = *object->GetComponent<Monster>();
    mob.SetMobCode(1, code, type);
    mob.Hold();
    return mob;
  }
};

// One number fills both ends, blanks around the numbers are ignored and a third part is dropped,
// so "1~2~3" reads as 1 to 2. Half a range or a decimal comma fails as a whole.
TEST_F(Bullets, IntervalAndSpeedTextsReadAsOneNumberOrARange) {
  struct Case {
    const char* text;
    bool reads;
    std::array<float, 2> range;
  };
  const Case cases[] = {
      {"1", true, {1.0f, 1.0f}},         {"0.5~1", true, {0.5f, 1.0f}}, {"0.5 ~ 1", true, {0.5f, 1.0f}},
      {" 12~16 ", true, {12.0f, 16.0f}}, {"1~2~3", true, {1.0f, 2.0f}}, {"", false, {9.0f, 9.0f}},
      {"fast", false, {9.0f, 9.0f}},     {"1~", false, {9.0f, 9.0f}},   {"1,5~2", false, {9.0f, 9.0f}}};
  for (const Case& c : cases) {
    // The 9s are a marker: after a failed read they must still be there, which shows that the
    // caller's array is left untouched.
    std::array<float, 2> read{9.0f, 9.0f};
    EXPECT_EQ(BulletMaker::ConvertStringToArr(c.text, read), c.reads) << c.text;
    EXPECT_EQ(read, c.range) << c.text;
  }
  EXPECT_TRUE(BulletMaker::NoStageTime("-1"));
  EXPECT_TRUE(BulletMaker::NoStageTime(""));
  EXPECT_FALSE(BulletMaker::NoStageTime("5~6"));
}

// The stage's "-1" or empty text silences even a spawner that has its own 0.5 s interval. One
// second would be ample to notice a shot, since a working spawner fires on its first frame.
TEST_F(Bullets, WithoutStageTimesNoSpawnerFiresOutsideTheLeague) {
  RunSeconds(1.0);
  EXPECT_TRUE(Flying().empty()) << "the stage's own spawners";
  for (const char* time : {"-1", ""}) {
    for (bool stageDB : {true, false}) {
      Mgr()._BulletTime = time;
      BulletMaker& maker = Spawner(Near({0, 0, 5}), 0.0f, Bullet::kNormalPath, stageDB);
      RunSeconds(1.0);
      EXPECT_TRUE(Flying().empty()) << '"' << time << "\" stage row " << stageDB;
      engine::Destroy(&maker.GetGameObject());
      // One frame lets the destroy finish before the next case puts a spawner on the same spot.
      RunFrames(1);
    }
  }
}

TEST_F(Bullets, ASpawnerFiresOnItsFirstFrameAtItsRhythmWithTheBattlesDamage) {
  Spawner(Near({0, 0, 5}), 0.0f, Bullet::kNormalPath, true);
  RunFrames(2);
  ASSERT_EQ(Flying().size(), 1u);
  Bullet& bullet = *Flying().front();
  EXPECT_EQ(bullet._Damage, 7);
  EXPECT_FLOAT_EQ(bullet._Speed, 0.1f);
  EXPECT_TRUE(bullet._go);
  // Four seconds fall short of the least interval, 5 s. The 6.5 s reached below are past the
  // longest, 6 s, but short of the 10 s a third shot needs at the earliest, so the counts hold for
  // any drawn interval.
  RunSeconds(4.0);
  EXPECT_EQ(Flying().size(), 1u) << "the stage row's 5~6 s";
  RunSeconds(2.5);
  EXPECT_EQ(Flying().size(), 2u);
  // Pinned to the ground while it flies away from its spawner.
  EXPECT_FLOAT_EQ(bullet.GetTransform().Position().y, 0.0f);
  EXPECT_GT(bullet.GetTransform().Position().z, Near({0, 0, 5}).z);
}

// Both spawners have the stage row off while the battle's own times stay usable, so only the
// broken text can be what silences them. The log has to quote that text.
TEST_F(Bullets, ATextThatIsNotNumbersStopsItsSpawnerWithALogLine) {
  engine::LogCapture log;
  BulletMaker& interval = Spawner(Near({0, 0, 5}), 0.0f, Bullet::kNormalPath, false);
  interval._MakeTime = "soon";
  BulletMaker& speed = Spawner(Near({0, 0, -5}), 0.0f, Bullet::kNormalPath, false);
  speed._Bullet._Speed = "1~x";
  RunSeconds(1.0);
  EXPECT_TRUE(Flying().empty());
  EXPECT_TRUE(log.Contains("interval \"soon\""));
  EXPECT_TRUE(log.Contains("speed \"1~x\""));
}

// A spawner stops at the limit and resumes once a bullet gives its place back. Die and the
// MyDestroyBullet event both lower the count at once, before another frame runs.
TEST_F(Bullets, TheHomingLimitHoldsUntilAHomingBulletIsRemoved) {
  Mgr()._MaxHomingBulletCount = 2;
  Spawner(Near({0, 0, -5}), 180.0f, Bullet::kHomingPath, true, true);
  RunSeconds(0.2);
  EXPECT_EQ(Flying().size(), 1u);
  // By now more than four intervals of 0.5 s have passed, so only the limit of 2 can explain two
  // bullets.
  RunSeconds(2.0);
  ASSERT_EQ(Flying().size(), 2u);
  EXPECT_EQ(Mgr()._CurrentHomingBulletCount, 2);
  Flying().front()->Die();
  EXPECT_EQ(Mgr()._CurrentHomingBulletCount, 1);
  RunSeconds(0.6);
  EXPECT_EQ(Flying().size(), 2u);
  MainSceneMgr::MyDestroyBullet.Raise();
  EXPECT_TRUE(Flying().empty());
  EXPECT_EQ(Mgr()._CurrentHomingBulletCount, 0);
  RunSeconds(0.6);
  EXPECT_EQ(Flying().size(), 1u);
}

// The count starts full at 1 of 1. A spawner not marked as homing still fires the homing prefab,
// and neither its bullet nor a hand-placed one lowers the count on dying: the place goes with the
// spawner's flag, not the prefab.
TEST_F(Bullets, OnlyBulletsOfAHomingSpawnerHoldAPlace) {
  Mgr()._MaxHomingBulletCount = 1;
  Mgr()._CurrentHomingBulletCount = 1;
  Spawner(Near({0, 0, -8}), 180.0f, Bullet::kHomingPath, true, false);
  RunFrames(2);
  ASSERT_EQ(Flying().size(), 1u);
  Flying().front()->Die();
  Place(Bullet::kHomingPath, Near({0, 0, -6})).Die();
  EXPECT_EQ(Mgr()._CurrentHomingBulletCount, 1);
}

TEST_F(Bullets, ABulletHurtsOnlyThePlayersUnitsAndNeverMisses) {
  // With this value at 100 a miss roll would spare the player, so the loss of exactly 7 below
  // shows that no roll is made.
  Me()._CharData->_PassiveData._Miss = 100.0f;
  const int hp = Me()._CharData->_HP;
  Bullet& blank = Place(Bullet::kBlankPath, Near({0, 0, 0}));
  RunFrames(3);
  EXPECT_EQ(Me()._CharData->_HP, hp);
  EXPECT_TRUE(blank.GetGameObject().ActiveSelf()) << "a blank bullet passes through";
  blank.Die();

  Bullet& bullet = Place(Bullet::kNormalPath, Near({0, 0, 0}));
  RunFrames(3);
  EXPECT_EQ(Me()._CharData->_HP, hp - 7) << "no miss roll for a bullet";
  EXPECT_FALSE(bullet.GetGameObject().ActiveSelf());

  // Each type stands 6 units aside, with the bullet right on top of it, so an unharmed monster
  // means the hit was refused rather than that it fell short.
  for (MyCharType type : {MyCharType::Monster, MyCharType::Hero, MyCharType::Pet}) {
    Monster& mob = Mob(Near({-6, 0, 0}), type);
    RunFrames(1);
    const int mobHp = mob._CharData->_HP;
    Bullet& passing = Place(Bullet::kNormalPath, mob.GetTransform().Position());
    RunFrames(3);
    EXPECT_EQ(mob._CharData->_HP, mobHp) << static_cast<int>(type);
    EXPECT_TRUE(passing.GetGameObject().ActiveSelf()) << static_cast<int>(type);
    passing.Die();
    engine::Destroy(&mob.GetGameObject());
    RunFrames(1);
  }
}

TEST_F(Bullets, ACharacterInsideTheSensorsButNotTheBulletTakesNoHit) {
  const int hp = Me()._CharData->_HP;
  // The next test shows the sight reaching a player 3 units off, so 1.2 is well inside it, yet
  // outside the body that deals the damage.
  Bullet& bullet = Place(Bullet::kHomingPath, Near({-1.2f, 0, 0}));
  RunFrames(5);
  EXPECT_EQ(Me()._CharData->_HP, hp);
  EXPECT_TRUE(bullet.GetGameObject().ActiveSelf());
}

// The six seconds start again with each entry. The first entry is near 0 s and the second just
// after 4 s, so homing must still run at about 9 s and be over at about 10.5 s.
TEST_F(Bullets, AHomingBulletTurnsToThePlayerForSixSecondsFromItsLastEntry) {
  Bullet& bullet = Place(Bullet::kHomingPath, Near({-3, 0, 0}));
  BulletSight& sight =
      *bullet.GetTransform().Find(BulletSight::kName)->GetGameObject().GetComponent<BulletSight>();
  RunSeconds(1.5);
  ASSERT_TRUE(sight._StartHoming);
  ASSERT_TRUE(sight._Target);
  const engine::Vector3 to = Me().GetTransform().Position() - bullet.GetTransform().Position();
  // A dot product above 0.9 puts the nose within about 26 degrees of the player. The bullet's
  // speed is 0, so it has turned on the spot.
  EXPECT_GT(engine::Vector3::Dot(bullet.GetTransform().Forward(), to.Normalized()), 0.9f);

  const engine::Vector3 home = Me().GetTransform().Position();
  RunSeconds(2.5);
  Me().GetTransform().SetPosition(home + engine::Vector3{0, 0, 7});
  RunFrames(3);
  EXPECT_FALSE(sight._Target) << "out of sight";
  Me().GetTransform().SetPosition(home);
  RunFrames(3);
  EXPECT_TRUE(sight._Target);
  RunSeconds(5.0);
  EXPECT_TRUE(sight._StartHoming) << "9 s after the first entry, 5 s after the second";
  RunSeconds(1.5);
  EXPECT_FALSE(sight._StartHoming);
  bullet.Die();
  EXPECT_FALSE(sight._Target) << "the pooled bullet flies again without a target";
}

TEST_F(Bullets, ABurstUsesEachPointOnceAndNeverMoreBulletsThanPoints) {
  engine::GameObject& object = engine::GameObject::Create("Burst");
  // Four points at x -6, -2, 2 and 6, made as children of the burst object before the maker is
  // added to it.
  for (int i = 0; i < 4; ++i)
    engine::GameObject::Create("Point_" + std::to_string(i), &object)
        .GetTransform()
        .SetPosition(Near({-6.0f + 4.0f * static_cast<float>(i), 0, -6}));
  FirstBulletMaker& burst = object.AddComponent<FirstBulletMaker>();
  burst._BullatA = Bullet::kNormalPath;
  const engine::Ref<engine::GameObject> spawner = &object;
  RunFrames(1);
  for (int count : {1, 4, 9}) {
    std::vector<int> points = burst.GetRandomPosition(count);
    // Sorting brings equal indices side by side, so adjacent_find reaching the end proves that no
    // point was drawn twice. The sizes expected for 1, 4 and 9 are 1, 4 and 4.
    std::sort(points.begin(), points.end());
    EXPECT_EQ(points.size(), static_cast<std::size_t>(std::min(count, 4)));
    EXPECT_EQ(std::adjacent_find(points.begin(), points.end()), points.end());
  }
  engine::LogCapture log;
  burst.MakeBullet(9);
  EXPECT_TRUE(log.Contains("one per point"));
  EXPECT_EQ(Flying().size(), 4u);
  for (Bullet* bullet : Flying()) {
    EXPECT_EQ(bullet->_Damage, 7);
    EXPECT_GE(bullet->_Speed, 1.5f);
    EXPECT_LE(bullet->_Speed, 3.0f);
  }
  // The maker removes its own object after the burst, so the reference must be dead one frame
  // later.
  RunFrames(1);
  EXPECT_FALSE(spawner.IsAlive());
}

}  // namespace
}  // namespace qv
