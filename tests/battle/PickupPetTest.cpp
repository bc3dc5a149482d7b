/*
 * Checks how a thrown drop lands and how the pet sees, queues and fetches it. MakeDrop builds a
 * drop by hand, while the fixture enters a map that has a pet and offers short ways to read the
 * pet's speed and heading. Some cases let the sight sphere find a drop by itself; others shrink it
 * with Blind and hand the drops over through Seen, which fixes their order. Frames must run
 * between the steps, since the throw and the pet's loop advance with game time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "battle/JumpMoveItem.h"
#include "battle/Pet.h"
#include "battle/PetAI.h"
#include "battle/Player.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/time/Time.h"
#include "shops/CharData.h"
#include "tests/battle/DirectorFixture.h"

namespace qv {
namespace {

// A drop as the coin and the stage item are built on the base: a body, a sphere, a picture.
JumpMoveItem& MakeDrop(engine::Vector3 at, float mass = 1.0f) {
  engine::GameObject& root = engine::GameObject::Create("Drop");
  // Inactive while it is put together, so that switching it on at the end finds the body, the
  // sphere and the picture already assigned.
  root.SetActive(false);
  root.SetTag(JumpMoveItem::kItemTag);
  root.GetTransform().SetPosition(at);
  engine::Rigidbody& body = root.AddComponent<engine::Rigidbody>();
  body.SetUseGravity(false);
  body.SetMass(mass);
  engine::SphereCollider& sphere = root.AddComponent<engine::SphereCollider>();
  sphere.SetRadius(0.3f);
  engine::GameObject& picture = engine::GameObject::Create("Jump", &root);
  JumpMoveItem& drop = root.AddComponent<JumpMoveItem>();
  drop._Rigidbody = &body;
  drop._SC = &sphere;
  drop._JumpObj = &picture.GetTransform();
  root.SetActive(true);
  return drop;
}

class Pickups : public DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    // Set before Enter, so the map starts with a pet; MyPet takes the front of the pet list and
    // needs it filled.
    Record().freePetValue = 1;
    Enter(Adventure("Stage_1_2_1"));
    RunFrames(2);
  }
  void TearDown() override {
    // The time scale is static, so a case that speeds up the game would otherwise pass its speed
    // on to the next.
    engine::Time::timeScale = 1.0f;
    DirectorTest::TearDown();
  }
  static Player& Me() { return *Mgr().GetMyCharPlayer(); }
  static Pet& MyPet() { return *Mgr()._PetList.front(); }
  static PetAI& Steering() { return *MyPet().GetComponentInChildren<PetAI>(true); }
  static float Speed() { return MyPet()._CharData->_PassiveData._MoveSpeed; }
  static float YawTo(engine::Vector3 to) {
    const engine::Vector3 d = to - MyPet().GetTransform().Position();
    return engine::Quaternion::LookRotation({d.x, 0.0f, d.z}).EulerAngles().y;
  }
  static bool Facing(engine::Vector3 to) {
    const float gap = std::fmod(std::fabs(MyPet().GetTransform().EulerAngles().y - YawTo(to)), 360.0f);
    // Takes the shorter way round the circle: yaws of 359.6 and 0.2 differ by 359.4, which becomes
    // 0.6 and passes the one-degree limit.
    return std::min(gap, 360.0f - gap) < 1.0f;
  }
  // The sight narrowed to nothing: each case tells the pet what it saw.
  static void Blind() { Steering().GetComponent<engine::SphereCollider>()->SetRadius(0.01f); }
  static void Seen(JumpMoveItem& drop) {
    Steering().OnTriggerEnter(*drop.GetComponent<engine::SphereCollider>());
  }
};

TEST_F(Pickups, ADespawnMidThrowEndsAllThreeRoutines) {
  JumpMoveItem& drop = MakeDrop({2, 0, 2});
  RunFrames(2);
  ASSERT_TRUE(drop.IsRoutineRunning("StopMove"));
  drop.GetGameObject().SetActive(false);
  // Switched on again between the two offs, so whatever a second activation starts has to end as
  // well.
  drop.GetGameObject().SetActive(true);
  drop.GetGameObject().SetActive(false);
  for (const char* routine : {"JumpAni", "SetTrigger", "StopMove"})
    EXPECT_FALSE(drop.IsRoutineRunning(routine));
}

TEST_F(Pickups, SpeedUpShortensTheHopInGameTime) {
  engine::Time::timeScale = 1.8f;
  JumpMoveItem& drop = MakeDrop({2, 0, 2});
  // 0.7 game seconds at most, under 0.4 real ones at 1.8.
  RunFrames(24);
  EXPECT_TRUE(drop._JumpDone);
}

TEST_F(Pickups, TheSightTakesALandedDropTaggedItem) {
  MyPet().SetFreeze(true);
  // Heavy, so the throw hardly moves it out of the sight.
  JumpMoveItem& drop = MakeDrop(MyPet().GetTransform().Position() + engine::Vector3{1.5f, 0, 0}, 1000.0f);
  // Same distance and same sphere as the drop, but without the item tag, so the tag is what must
  // keep it off the list.
  engine::GameObject& other = engine::GameObject::Create("Rock");
  other.GetTransform().SetPosition(MyPet().GetTransform().Position() + engine::Vector3{-1.5f, 0, 0});
  other.AddComponent<engine::SphereCollider>().SetRadius(0.3f);
  RunSeconds(0.9);
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(MyPet()._CheckList.empty());
  for (const auto& seen : MyPet()._CheckList) EXPECT_EQ(seen.Get(), &drop.GetTransform());
}

TEST_F(Pickups, ThePetFetchesInTheOrderItSawThenReturnsAtItsSavedSpeed) {
  Blind();
  Me().SetFreeze(true);
  MyPet().SetFreeze(true);
  const float saved = Me()._CharData->_PassiveData._MoveSpeed * PetAI::kSpeedShare;
  EXPECT_FLOAT_EQ(Steering()._SaveSpeed, saved);
  const engine::Vector3 pet = MyPet().GetTransform().Position();
  // The first drop seen is the farther one, 6 units against 2, so a pet that chose the nearest
  // would face the wrong way.
  JumpMoveItem& a = MakeDrop(pet + engine::Vector3{6, 0, 0});
  JumpMoveItem& b = MakeDrop(pet + engine::Vector3{0, 0, 2});
  RunSeconds(0.8);
  Seen(a);
  Seen(b);
  RunSeconds(0.25);
  EXPECT_FLOAT_EQ(Speed(), 2.0f * saved);
  EXPECT_TRUE(Facing(a.GetTransform().Position()));
  // Switching a drop off stands for its being collected; the pet must then turn to the next in the
  // list.
  a.GetGameObject().SetActive(false);
  RunSeconds(0.25);
  EXPECT_TRUE(Facing(b.GetTransform().Position()));
  b.GetGameObject().SetActive(false);
  // Eight units is well past the waiting distance, so the pet has to walk back, now at the saved
  // speed instead of double.
  Me().GetTransform().SetPosition(MyPet().GetTransform().Position() + engine::Vector3{0, 0, -8});
  RunSeconds(0.25);
  EXPECT_FLOAT_EQ(Speed(), saved);
  EXPECT_TRUE(MyPet()._CheckList.empty());
}

TEST_F(Pickups, GoneDropsAtTheFrontLeaveInOneTick) {
  Blind();
  MyPet().SetFreeze(true);
  const engine::Vector3 pet = MyPet().GetTransform().Position();
  JumpMoveItem& first = MakeDrop(pet + engine::Vector3{3, 0, 0});
  JumpMoveItem& second = MakeDrop(pet + engine::Vector3{-3, 0, 0});
  JumpMoveItem& live = MakeDrop(pet + engine::Vector3{0, 0, 3});
  RunSeconds(0.8);
  Seen(first);
  Seen(second);
  Seen(live);
  // Two ways of being gone: the first drop still exists but is inactive, the second is destroyed
  // and leaves an empty reference.
  first.GetGameObject().SetActive(false);
  engine::Destroy(&second.GetGameObject());
  RunSeconds(0.12);
  ASSERT_EQ(MyPet()._CheckList.size(), 1u);
  EXPECT_EQ(MyPet()._CheckList.front().Get(), &live.GetTransform());
  EXPECT_TRUE(Facing(live.GetTransform().Position()));
}

TEST_F(Pickups, ThePetWaitsWithinTwoAndAHalfUnitsOfTheCharacter) {
  Me().SetFreeze(true);
  MyPet().SetFreeze(true);
  struct Case {
    float distance;
    bool walks;
  };
  // The two distances lie on either side of 2.5; the pet turns to the character in both, but its
  // speed is zero at the nearer one.
  for (const Case c : {Case{2.0f, false}, Case{2.6f, true}}) {
    Me().GetTransform().SetPosition(MyPet().GetTransform().Position() + engine::Vector3{c.distance, 0, 0});
    RunSeconds(0.12);
    EXPECT_EQ(Speed() > 0.0f, c.walks) << c.distance;
    EXPECT_TRUE(Facing(Me().GetTransform().Position())) << c.distance;
  }
  // Standing on the character gives no direction; the loop still waits its tick.
  Me().GetTransform().SetPosition(MyPet().GetTransform().Position());
  RunSeconds(0.3);
  EXPECT_TRUE(Steering().IsRoutineRunning("Loop"));
}

}  // namespace
}  // namespace qv
