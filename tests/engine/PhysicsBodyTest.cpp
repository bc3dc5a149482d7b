/*
 * Builds small scenes, advances them by frames or seconds, and checks how rigid bodies move, stop
 * and report contacts. MakeBody supplies a sphere with a body, Pusher feeds it a force every step,
 * and CollisionLog records what the contact callbacks deliver. Expected values come from hand
 * calculation with a fixed step of 0.02 game seconds, 50 steps to the second, so changing the step
 * or the default gravity of 9.81 breaks them. The parameterised tests create their own TestEngine,
 * while the others get one from the EngineTest fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/EngineTest.h"
#include "engine/time/Time.h"

using engine::GameObject;
using engine::Rigidbody;
using engine::Vector3;

namespace {

// Keeps a force constant by adding it again in every fixed step, since an added force lasts for
// one step only. The steps counter tells a test how many steps really ran.
class Pusher : public engine::Component {
 public:
  explicit Pusher(Vector3 force) : force_(force) {}
  void FixedUpdate() override {
    GetComponent<Rigidbody>()->AddForce(force_);
    ++steps;
  }
  int steps = 0;

 private:
  Vector3 force_;
};

// Enter and Exit go into one ordered list that tests compare as a whole. Stays are only counted,
// so that list does not depend on how long a contact lasts. Each Enter overwrites firstNormal and
// impact, so they describe the latest one, not the first of the run.
class CollisionLog : public engine::Component {
 public:
  void OnCollisionEnter(engine::Collision& c) override {
    log.push_back("Enter:" + c.collider->Name());
    // An Enter without contact points leaves the earlier normal in place.
    if (!c.contacts.empty()) firstNormal = c.contacts.front().normal;
    impact = c.relativeVelocity;
  }
  void OnCollisionStay(engine::Collision&) override { ++stays; }
  void OnCollisionExit(engine::Collision& c) override { log.push_back("Exit:" + c.collider->Name()); }
  std::vector<std::string> log;
  Vector3 firstNormal;
  Vector3 impact;
  int stays = 0;
};

// The collider keeps its default size, and the tests' numbers depend on that being a radius of
// 0.5: a ball resting on a top face at 0.5 has its centre at 1.0.
Rigidbody& MakeBody(const char* name, Vector3 at, float mass = 1.0f) {
  GameObject& o = GameObject::Create(name);
  o.GetTransform().SetPosition(at);
  auto& body = o.AddComponent<Rigidbody>();
  body.SetMass(mass);
  o.AddComponent<engine::SphereCollider>();
  return body;
}

class PhysicsForce : public ::testing::TestWithParam<float> {};

// A steady force for one real second: the body gains F/m per game second, and a time scale of
// 1.8 runs 1.8 times the steps.
TEST_P(PhysicsForce, ContinuousForceIntegratesOverGameTime) {
  const float scale = GetParam();
  engine::TestEngine test;
  engine::Time::timeScale = scale;
  Rigidbody& body = MakeBody("Body", {0, 0, 0}, 2.0f);
  body.SetUseGravity(false);
  auto& pusher = body.GetGameObject().AddComponent<Pusher>(Vector3{4, 0, 0});
  test.RunSeconds(1.0);
  const float gameSeconds = scale;
  // At a scale of 1.8 this expects 90 steps. Adding 0.5 rounds to nearest, so a product a hair
  // under 90 is not cut down to 89.
  EXPECT_EQ(pusher.steps, static_cast<int>(50 * scale + 0.5f));
  // A force of 4 on a mass of 2 accelerates by 2 per second, so a scale of 1.8 ends at 3.6. In the
  // position, stepping by 0.02 shifts x by about a * dt * t / 2, which is 0.02 at t = 1 and fits
  // the 0.03 allowed.
  EXPECT_NEAR(body.Velocity().x, 2.0f * gameSeconds, 1e-3f);
  EXPECT_NEAR(body.Velocity().y, 0.0f, 1e-6f);
  // x = a t^2 / 2, with the step's own integration error.
  EXPECT_NEAR(body.GetTransform().Position().x, gameSeconds * gameSeconds, 0.03f * gameSeconds * gameSeconds);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, PhysicsForce, ::testing::Values(1.0f, 1.8f));

class PhysicsBodies : public engine::EngineTest {};

TEST_F(PhysicsBodies, ForceAddedOutsideAStepActsInTheNextStepOnly) {
  Rigidbody& body = MakeBody("Body", {0, 0, 0}, 4.0f);
  body.SetUseGravity(false);
  RunFrames(1);
  body.AddForce({100, 0, 0});
  RunFrames(10);
  // One step of 0.02 with 100 on a mass of 4 gives 0.5. The ten frames run several steps, so a
  // force that lingered would show up as a multiple of that.
  EXPECT_NEAR(body.Velocity().x, 100 * 0.02f / 4.0f, 1e-5f);
}

TEST_F(PhysicsBodies, GravityCanBeSwitchedAtRunTime) {
  Rigidbody& body = MakeBody("Body", {0, 100, 0});
  RunSeconds(0.5);  // 25 steps
  // 25 steps of 0.02 at 9.81 add up to 4.905 downwards.
  EXPECT_NEAR(body.Velocity().y, -9.81f * 0.5f, 1e-3f);

  body.SetUseGravity(false);
  float y = body.GetTransform().Position().y;
  RunSeconds(0.5);
  EXPECT_NEAR(body.Velocity().y, -9.81f * 0.5f, 1e-3f);
  // Without gravity the body coasts at 4.905 for half a second and so drops 2.4525 further, which
  // is 9.81 * 0.25.
  EXPECT_NEAR(body.GetTransform().Position().y, y - 9.81f * 0.25f, 1e-3f);

  body.SetUseGravity(true);
  engine::Physics::SetGravity({0, -20, 0});
  RunSeconds(0.5);
  // The new gravity acts on top of the speed already gained: 4.905 + 10 = 14.905 downwards.
  EXPECT_NEAR(body.Velocity().y, -9.81f * 0.5f - 20.0f * 0.5f, 1e-3f);
}

TEST_F(PhysicsBodies, FreezeStopsAllMotion) {
  Rigidbody& body = MakeBody("Body", {0, 10, 0});
  body.GetGameObject().AddComponent<Pusher>(Vector3{50, 0, 0});
  RunSeconds(0.5);
  ASSERT_LT(body.Velocity().y, -1.0f);

  body.SetFrozen(true);
  Vector3 at = body.GetTransform().Position();
  // A velocity set while frozen must not move the body, and it reads back as zero after the run.
  // The Pusher and gravity stay attached throughout, so they are held off as well.
  body.SetVelocity({3, 3, 3});
  RunSeconds(1.0);
  EXPECT_EQ(body.GetTransform().Position(), at);
  EXPECT_EQ(body.Velocity(), Vector3::Zero());

  // Its transform still places it.
  body.GetTransform().SetPosition({0, 5, 0});
  RunSeconds(0.1);
  EXPECT_EQ(body.GetTransform().Position(), (Vector3{0, 5, 0}));

  body.SetFrozen(false);
  RunSeconds(0.5);
  EXPECT_NEAR(body.Velocity().y, -9.81f * 0.5f, 1e-3f);  // falls again from rest
  // Half a second at 50 on a mass of 1 gives 25. Had the pushes made during the 1.1 frozen seconds
  // been stored up, the speed would be far higher.
  EXPECT_NEAR(body.Velocity().x, 50 * 0.5f, 1e-2f);
}

TEST_F(PhysicsBodies, KinematicBodyFollowsItsTransformOnly) {
  Rigidbody& body = MakeBody("Body", {0, 0, 0});
  body.SetIsKinematic(true);
  // Gravity is still on here too, so the body has to ignore both it and the added force.
  body.AddForce({100, 0, 0});
  RunSeconds(0.5);
  EXPECT_EQ(body.GetTransform().Position(), Vector3::Zero());
  EXPECT_EQ(body.Velocity(), Vector3::Zero());
  body.GetTransform().SetPosition({1, 2, 3});
  RunSeconds(0.1);
  EXPECT_EQ(body.GetTransform().Position(), (Vector3{1, 2, 3}));
}

TEST_F(PhysicsBodies, APositionSetOnTheTransformTakesEffectAtTheNextStep) {
  Rigidbody& body = MakeBody("Body", {0, 0, 0});
  body.SetUseGravity(false);
  body.SetVelocity({1, 0, 0});
  RunFrames(2);  // one step
  EXPECT_NEAR(body.GetTransform().Position().x, 0.02f, 1e-5f);
  body.GetTransform().SetPosition({10, 0, 0});
  RunFrames(1);  // the next frame runs one step
  // The step starts from the new place and adds its usual 0.02. The speed stays 1, so the jump of
  // almost ten units is not taken for motion.
  EXPECT_NEAR(body.GetTransform().Position().x, 10.02f, 1e-5f);
  EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-6f);
}

TEST_F(PhysicsBodies, DragSlowsABody) {
  Rigidbody& body = MakeBody("Body", {0, 0, 0});
  body.SetUseGravity(false);
  body.SetDrag(5.0f);
  body.SetVelocity({10, 0, 0});
  RunFrames(2);
  // Drag takes a linear share of the speed per step: 10 * (1 - 0.1) = 9 after the one step in
  // these two frames. An exponential decay would give about 9.05 and fail the tolerance.
  EXPECT_NEAR(body.Velocity().x, 10 * (1 - 5 * 0.02f), 1e-4f);
}

TEST_F(PhysicsBodies, BodiesSlideButDoNotTurn) {
  GameObject& ground = GameObject::Create("Ground");
  ground.AddComponent<engine::BoxCollider>().SetSize({100, 1, 100});
  // The ground's top face is at 0.5, so the ball starts already touching it. The first half second
  // lets it settle before it is sent sliding.
  Rigidbody& ball = MakeBody("Ball", {0, 1, 0});
  ball.GetTransform().SetEulerAngles({0, 90, 0});
  engine::Quaternion facing = ball.GetTransform().Rotation();
  RunSeconds(0.5);
  ball.SetVelocity({5, 0, 0});
  RunSeconds(0.5);
  EXPECT_GT(ball.GetTransform().Position().x, 1.0f);
  EXPECT_LT(ball.Velocity().x, 5.0f);  // friction
  EXPECT_EQ(ball.GetTransform().Rotation(), facing);
}

// Two bodies meeting head on stop each other (all but the push that parts them; momentum kept)
// and never pass through;
// a body touching nothing in the same steps keeps its exact speed and path, and one the game
// turned before the meeting keeps facing that way.
TEST_F(PhysicsBodies, AHeadOnMeetingStopsBothAndLeavesAFreeBodyAlone) {
  Rigidbody& left = MakeBody("Left", {-2, 0, 0});
  Rigidbody& right = MakeBody("Right", {2, 0, 0});
  Rigidbody& free = MakeBody("Free", {0, 0, 20});
  for (Rigidbody* body : {&left, &right, &free}) body->SetUseGravity(false);
  left.GetTransform().SetEulerAngles({0, 30, 0});
  const engine::Quaternion facing = left.GetTransform().Rotation();
  left.SetVelocity({4, 0, 0});
  right.SetVelocity({-4, 0, 0});
  free.SetVelocity({0, 0, 3});
  // The spheres touch when their centres are 1 apart, so each travels 1.5 at speed 4 and they meet
  // after about 0.375 s. The rest of the second shows that they stay parted.
  RunSeconds(1.0);
  EXPECT_LT(std::fabs(left.Velocity().x), 0.5f);
  EXPECT_NEAR(left.Velocity().x + right.Velocity().x, 0.0f, 1e-3f);
  // Slightly less than the two radii together, which leaves 0.02 for overlap the solver has not
  // pushed out.
  EXPECT_GT(right.GetTransform().Position().x - left.GetTransform().Position().x, 0.98f);
  EXPECT_EQ(left.GetTransform().Rotation(), facing);
  // Compared exactly: with no contact, gravity or drag, nothing may touch this velocity, not even
  // by rounding.
  EXPECT_EQ(free.Velocity(), (Vector3{0, 0, 3}));
  EXPECT_NEAR(free.GetTransform().Position().z, 23.0f, 1e-3f);
  EXPECT_EQ(free.GetTransform().Position().x, 0.0f);
}

// A body's colliders on child objects form one shape; contacts name the child that touches.
TEST_F(PhysicsBodies, BodyOfSeveralChildCollidersRestsOnTheLowest) {
  GameObject& ground = GameObject::Create("Ground");
  ground.AddComponent<engine::BoxCollider>().SetSize({10, 1, 10});
  auto& groundLog = ground.AddComponent<CollisionLog>();
  GameObject& unit = GameObject::Create("Unit");
  unit.GetTransform().SetPosition({0, 4, 0});
  auto& body = unit.AddComponent<Rigidbody>();
  // Sits beside the body, not on the children that hold the colliders, so it hears of contacts
  // made by any of them.
  auto& unitLog = unit.AddComponent<CollisionLog>();
  GameObject& head = GameObject::Create("Head", &unit);
  head.GetTransform().SetLocalPosition({0, 1, 0});
  head.AddComponent<engine::SphereCollider>();
  GameObject& foot = GameObject::Create("Foot", &unit);
  foot.GetTransform().SetLocalPosition({0, -1, 0});
  foot.AddComponent<engine::BoxCollider>().SetCenter({0, 0.25f, 0});  // spans -1.25 .. -0.25 below the unit
  RunSeconds(3.0);
  // The foot's lower side is 1.25 below the unit, so on a top face at 0.5 the unit rests at 1.75.
  EXPECT_NEAR(unit.GetTransform().Position().y, 0.5f + 1.25f, 0.03f);
  EXPECT_EQ(head.GetTransform().Position().y, unit.GetTransform().Position().y + 1.0f);
  EXPECT_EQ(groundLog.log, (std::vector<std::string>{"Enter:Foot"}));
  EXPECT_EQ(unitLog.log, (std::vector<std::string>{"Enter:Ground"}));

  // Switching the foot off leaves the head to land on.
  foot.SetActive(false);
  RunSeconds(3.0);
  // The head's centre rests at 1.0 and lies 1 above the unit, so the unit ends at 0, inside the
  // ground. That is allowed because the unit has no collider of its own.
  EXPECT_NEAR(unit.GetTransform().Position().y, 0.5f + 0.5f - 1.0f, 0.03f);
  // Switching an object off still ends its contact with an Exit, and it comes before the head
  // lands.
  EXPECT_EQ(groundLog.log, (std::vector<std::string>{"Enter:Foot", "Exit:Foot", "Enter:Head"}));
  EXPECT_NEAR(body.Velocity().y, 0.0f, 0.05f);
}

struct LandingCase {
  const char* name;
  float scale;         // of the ball's object
  bool ignoredLayers;  // ball and ground on layers that do not meet
  float restY;         // where the ball's centre settles
};

class PhysicsLanding : public ::testing::TestWithParam<LandingCase> {};

// A dynamic sphere dropped onto a static box comes to rest on its top face.
TEST_P(PhysicsLanding, DynamicSphereLandsOnStaticBox) {
  const LandingCase& c = GetParam();
  engine::TestEngine test;
  GameObject& ground = GameObject::Create("Ground");
  ground.AddComponent<engine::BoxCollider>().SetSize({10, 1, 10});  // top face at y = 0.5
  auto& groundLog = ground.AddComponent<CollisionLog>();
  Rigidbody& ball = MakeBody("Ball", {0, 3, 0});
  ball.GetTransform().SetLocalScale({c.scale, c.scale, c.scale});
  auto& ballLog = ball.GetGameObject().AddComponent<CollisionLog>();
  if (c.ignoredLayers) {
    // Set before the first step, so no contact can form before the layers are told apart.
    engine::Physics::IgnoreLayerCollision(3, 4);
    ground.SetLayer(3);
    ball.GetGameObject().SetLayer(4);
  }
  test.RunSeconds(3.0);
  float y = ball.GetTransform().Position().y;
  if (c.ignoredLayers) {
    // Three seconds of free fall from 3 end near -41, so -20 leaves a wide margin.
    EXPECT_LT(y, -20.0f);
    EXPECT_TRUE(ballLog.log.empty());
    EXPECT_TRUE(groundLog.log.empty());
    return;
  }
  EXPECT_NEAR(y, c.restY, 0.03f);
  EXPECT_NEAR(ball.Velocity().Magnitude(), 0.0f, 0.05f);
  EXPECT_EQ(ballLog.log, (std::vector<std::string>{"Enter:Ground"}));
  EXPECT_EQ(groundLog.log, (std::vector<std::string>{"Enter:Ball"}));
  // A drop of 2 units takes about 0.64 s, which leaves well over 100 of the 150 steps in contact.
  EXPECT_GT(ballLog.stays, 50);
  // Each side gets the normal pointing towards itself: up for the ball, down for the ground.
  EXPECT_NEAR(ballLog.firstNormal.y, 1.0f, 1e-3f);
  EXPECT_NEAR(groundLog.firstNormal.y, -1.0f, 1e-3f);
  // The speed reported is the one before the contact stopped the ball. A drop of 2 gives about
  // -6.3, and the scaled ball's 1.5 about -5.4.
  EXPECT_LT(ballLog.impact.y, -3.0f);  // it came down

  // Lifted off, the contact ends.
  ball.SetFrozen(true);
  ball.GetTransform().SetPosition({0, 10, 0});
  test.RunFrames(3);
  EXPECT_EQ(ballLog.log, (std::vector<std::string>{"Enter:Ground", "Exit:Ground"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, PhysicsLanding,
                         ::testing::Values(LandingCase{"unit", 1.0f, false, 1.0f},
                                           LandingCase{"scaled", 2.0f, false, 1.5f},
                                           LandingCase{"ignored", 1.0f, true, 0.0f}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
