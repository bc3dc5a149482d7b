/*
 * Checks the heroes that a delivery mission places on its boss map: where they stand, how they
 * swing, how they greet the player and what gear they draw. The fixture enters a mission with
 * three heroes, and the tests reach them through the director's list in mission order. Greetings
 * are set off by calling the sight's trigger directly with a body collider, so nobody has to walk.
 * The leader's sight has a second job, which depends on the director's _StartDelivery flag.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/Hero.h"
#include "battle/HeroMaker.h"
#include "battle/HeroSight.h"
#include "battle/Monster.h"
#include "battle/Player.h"
#include "core/MyUtil.h"
#include "core/UserMgr.h"
#include "engine/log/LogCapture.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "stages/DeliveryData.h"
#include "tables/Monster_Db.h"
#include "tests/battle/DirectorFixture.h"

namespace qv {
namespace {

// The boss map of a delivery mission with three heroes.
class Heroes : public DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    auto request = Adventure("Stage_1_1_1");
    request->_StageMode = StageMode::Delivery;
    request->_CurrentIndex = 2;
    request->_DeliveryData = std::make_shared<DeliveryData>();
    request->_DeliveryData->_Level = 1;
    // The two lists belong together by index: the second hero wears the second sprite, and the
    // first hero takes its name from the first name key.
    request->_DeliveryData->_HeroList = {"Hero_Sprite_01", "Hero_Sprite_02", "Hero_Sprite_03"};
    request->_DeliveryData->_HeroName = {"Hero_Name_1", "Hero_Name_2", "Hero_Name_3"};
    Enter(request);
    RunFrames(1);
  }
  static std::vector<Hero*> All() {
    std::vector<Hero*> heroes;
    for (const auto& t : Mgr()._HeroList) heroes.push_back(t->GetGameObject().GetComponent<Hero>());
    return heroes;
  }
  static Player& Me() { return *Mgr().GetMyCharPlayer(); }
  static engine::Collider& MyBody() {
    return *Me()._Collider->GetGameObject().GetComponent<engine::Collider>();
  }
  static HeroSight& Sight(Hero& hero) { return *hero._HeroSight->GetComponent<HeroSight>(); }
};

TEST_F(Heroes, TheFirstOfTheMissionLeadsAndEachStandsOnItsOwnSpot) {
  const std::vector<Hero*> heroes = All();
  ASSERT_EQ(heroes.size(), 3u);
  EXPECT_TRUE(heroes[0]->_Leader);
  EXPECT_FALSE(heroes[1]->_Leader);
  EXPECT_FALSE(heroes[2]->_Leader);
  EXPECT_EQ(Mgr()._LeaderHero.Get(), &heroes[0]->GetGameObject());
  EXPECT_EQ(heroes[1]->_HeroSprite->Sprite(), "Character/Hero/Hero_Sprite_02");
  EXPECT_EQ(heroes[0]->_Name, MyUtil::GetLocalizeTextWithKey("HeroNameList/Hero_Name_1"));
  // Each hero adds the spot it stands within half a unit of. A set drops repeats, so two heroes
  // sharing a spot would leave fewer than three.
  std::set<engine::Transform*> spots;
  for (Hero* hero : heroes)
    for (engine::Transform* spot : Mgr()._HeroMaker->GetTransform().Children())
      if (engine::Vector3::Distance(spot->Position(), hero->GetTransform().Position()) < 0.5f)
        spots.insert(spot);
  EXPECT_EQ(spots.size(), 3u);
  // The spawner stays for the Gashi gimmick, switched off.
  ASSERT_TRUE(Mgr()._HeroMaker);
  EXPECT_FALSE(Mgr()._HeroMaker->ActiveSelf());
}

TEST_F(Heroes, SwingsComeAFrameATenthAndOneOverTheAttackSpeedApartAndHurtNobody) {
  Hero& hero = *All()[1];
  const float speed = hero._CharData->_PassiveData._ATKSpeed;
  EXPECT_GE(speed, 1.0f);
  EXPECT_LE(speed, 3.0f);
  EXPECT_GE(hero._CharData->_PassiveData._MoveSpeed, 0.25f);
  EXPECT_LE(hero._CharData->_PassiveData._MoveSpeed, 0.4f);
  const std::string code(TableRegistry::_Monster_DB->rowNames.front());
  engine::GameObject* object = engine::Instantiate(
      "Mob/" + TableRegistry::_Monster_DB->GetRow(code)->_PrefabName, hero.GetTransform().Position());
  Monster& mob = *object->GetComponent<Monster>();
  mob.SetMobCode(1, code, MyCharType::Monster);
  // The monster stands right on the hero, within reach of its swings, and is frozen with its
  // attacks stopped. Any loss of health could then only come from the hero.
  mob.SetFreeze(true);
  mob._AtkStop = true;
  const int hp = mob._CharData->_HP;
  std::vector<double> swings;
  double clock = 0.0;
  std::int32_t last = hero._UnitID;
  for (int frame = 0; frame < 300 && swings.size() < 3; ++frame) {
    RunFrames(1);
    clock += 1.0 / 60.0;
    if (hero._UnitID != last) {
      swings.push_back(clock);
      last = hero._UnitID;
    }
  }
  ASSERT_EQ(swings.size(), 3u);
  // One frame, 0.1 s and the attack interval add up. At speed 2 that is 0.0167 + 0.1 + 0.5 = 0.617
  // s, or 37 frames, and the check allows 2.5 frames either way.
  const double gap = 1.0 / 60.0 + 0.1 + 1.0 / speed;
  EXPECT_NEAR(swings[2] - swings[1], gap, 2.5 / 60.0);
  EXPECT_EQ(mob._CharData->_HP, hp);
}

TEST_F(Heroes, APlainHeroGreetsOnceAndTheLeaderHandsOverOnlyDuringTheDelivery) {
  std::vector<Hero*> heroes = All();
  Hero& plain = *heroes[1];
  Sight(plain).OnTriggerEnter(MyBody());
  EXPECT_TRUE(plain._DontTalk);
  EXPECT_TRUE(Me()._DontTalk);
  EXPECT_FALSE(plain._HeroSight->ActiveSelf());
  // Before the hand-over the leader only greets.
  Hero& leader = *heroes[0];
  Sight(leader).OnTriggerEnter(MyBody());
  EXPECT_FALSE(Mgr().IsRoutineRunning("MapClearCountDown"));
  Mgr()._StartDelivery = true;
  // A greeting switches the sight off, as seen on the plain hero above, so it is switched on again
  // before the second meeting.
  leader._HeroSight->SetActive(true);
  Sight(leader).OnTriggerEnter(MyBody());
  EXPECT_TRUE(Mgr().IsRoutineRunning("MapClearCountDown"));
  EXPECT_TRUE(leader._DontTalk);
  bool arrow = false;
  // The hand-over starts the countdown and also plays a sound, which is looked for by name among
  // those now playing.
  for (const std::string& played : MyAudioMgr::instance->_PlayingSoundList)
    arrow = arrow || played == "Arrow_01";
  EXPECT_TRUE(arrow);
}

TEST_F(Heroes, OnlyPlayerUnitsTriggerTheSight) {
  Hero& plain = *All()[2];
  Hero& other = *All()[1];
  // The collider handed over is another hero's body, so the sight must stay on and ready for the
  // player.
  Sight(plain).OnTriggerEnter(*other._Collider->GetGameObject().GetComponent<engine::Collider>());
  EXPECT_TRUE(plain._HeroSight->ActiveSelf());
  EXPECT_FALSE(plain._DontTalk);
}

TEST_F(Heroes, HoldAllHeroStopsWalkingAndSwings) {
  MyUtil::HoldAllHero();
  for (Hero* hero : All()) {
    EXPECT_FALSE(hero->GetGo());
    EXPECT_TRUE(hero->_AtkStop);
  }
}

TEST_F(Heroes, WeaponsAreDrawnOverTheWholeFamilyAndAnEmptyFamilyIsSkipped) {
  EXPECT_EQ(Hero::EquipModelCode("Weapon", 7), "Weapon_000007");
  EXPECT_EQ(Hero::EquipModelCode("Weapon", 23), "Weapon_000023");
  const auto savedWeapons = UserMgr::_AllWeaponList;
  const auto savedShields = UserMgr::_AllShieldList;
  // Only the length of the list matters, as the model code is built from a number and not from the
  // entry. The 23 equal entries therefore stand for models 1 to 23.
  UserMgr::_AllWeaponList.assign(23, "w");
  UserMgr::_AllShieldList.clear();
  std::set<std::string> seen;
  engine::LogCapture capture;
  for (int i = 0; i < 60; ++i) {
    engine::GameObject* object = engine::Instantiate(Hero::kPath, engine::Vector3{20, 0, 20});
    RunFrames(1);
    Hero& hero = *object->GetComponent<Hero>();
    ASSERT_EQ(hero._WeaponObj->GetTransform().ChildCount(), 1);
    engine::Transform& model = *hero._WeaponObj->GetTransform().GetChild(0);
    seen.insert(model.GetGameObject().Name());
    for (engine::Transform* part : model.Children())
      EXPECT_EQ(part->GetGameObject().Layer(), Hero::kEquipLayer);
    EXPECT_EQ(hero._ShieldObj->GetTransform().ChildCount(), 0);
    engine::Destroy(object);
  }
  UserMgr::_AllWeaponList = savedWeapons;
  UserMgr::_AllShieldList = savedShields;
  for (const std::string& name : seen) {
    EXPECT_EQ(name.rfind("Weapon_0000", 0), 0u) << name;
    // The prefix Weapon_ is seven characters long, so the six digits start at index 7:
    // Weapon_000023 gives 23.
    const int n = std::stoi(name.substr(7, 6));
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 23);
  }
  // Sixty even draws from 23 models would give about 21 different ones, so asking for more than
  // ten leaves wide room for chance.
  EXPECT_GT(seen.size(), 10u);
}

TEST_F(Heroes, NoDeliveryDataMakesNoHero) {
  HeroMaker& maker = *Mgr()._HeroMaker->GetComponent<HeroMaker>();
  const std::size_t before = Mgr()._HeroList.size();
  // The data is taken away after the map has loaded, so MakeHero runs a second time with nothing
  // to build from and must leave the list as it was.
  MainSceneMgr::_StageData->_DeliveryData.reset();
  maker.MakeHero();
  EXPECT_EQ(Mgr()._HeroList.size(), before);
  // A family of zero lines still yields the first line's code.
  EXPECT_EQ(HeroSight::GetRandomTalkCode("Hero_Talk_", 0), "TalkDB/Hero_Talk_1");
}

}  // namespace
}  // namespace qv
