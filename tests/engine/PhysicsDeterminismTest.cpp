/*
 * Plays one crowded physics scene twice from the same seed and demands identical callbacks and
 * final positions, with no tolerance. The seed goes to TestEngine and all variation is drawn from
 * engine::Random, so the number and order of draws are part of the scene. Tracer components write
 * every event into one shared list, which becomes the Outcome together with where the balls end
 * up.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/random/Random.h"
#include "engine/testing/TestEngine.h"
#include "engine/time/Time.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Callbacks are kept in order of arrival, so two runs with the same events in a different order
// count as different.
struct Outcome {
  std::vector<std::string> callbacks;
  std::vector<Vector3> positions;
};

// All tracers append to the same vector, which exposes the order between objects too. The pointer
// is borrowed and must stay valid as long as callbacks can arrive.
class Tracer : public engine::Component {
 public:
  explicit Tracer(std::vector<std::string>* out) : out_(out) {}
  void OnTriggerEnter(engine::Collider& o) override { Note("TE", o); }
  void OnTriggerExit(engine::Collider& o) override { Note("TX", o); }
  void OnCollisionEnter(engine::Collision& c) override { Note("CE", *c.collider); }
  void OnCollisionExit(engine::Collision& c) override { Note("CX", *c.collider); }

 private:
  void Note(const char* what, engine::Collider& o) {
    // An entry reads like "12 Pad3 TE Ball7": frame, receiver, event, other object.
    out_->push_back(std::to_string(engine::Time::frameCount) + " " + Name() + " " + what + " " + o.Name());
  }
  std::vector<std::string>* out_;
};

// Balls thrown from random places into a walled pit with trigger pads on its floor; some are
// pushed, one pad switches on and off.
Outcome Simulate(std::uint32_t seed) {
  // Declared before the engine and so destroyed after it, which keeps the tracers' pointer valid
  // for the engine's whole life.
  Outcome out;
  engine::TestEngine test(seed);
  auto wall = [&](const char* name, Vector3 at, Vector3 size) {
    GameObject& w = GameObject::Create(name);
    w.GetTransform().SetPosition(at);
    w.AddComponent<engine::BoxCollider>().SetSize(size);
    w.AddComponent<Tracer>(&out.callbacks);
  };
  // The floor's top is at 0 and the walls' inner faces are at 6 on each side, up to a height of 4.
  // Balls start within 5 of the middle, some of them higher than the walls.
  wall("Floor", {0, -0.5f, 0}, {12, 1, 12});
  wall("WallA", {6.5f, 2, 0}, {1, 4, 12});
  wall("WallB", {-6.5f, 2, 0}, {1, 4, 12});
  wall("WallC", {0, 2, 6.5f}, {12, 4, 1});
  wall("WallD", {0, 2, -6.5f}, {12, 4, 1});
  std::vector<GameObject*> pads;
  for (int i = 0; i < 6; ++i) {
    GameObject& pad = GameObject::Create("Pad" + std::to_string(i));
    // Pads are centred at x = -5, -3, -1, 1, 3 and 5. At 1.5 wide they leave gaps of 0.5, so a
    // rolling ball keeps entering and leaving triggers.
    pad.GetTransform().SetPosition({-5.0f + 2.0f * static_cast<float>(i), 0.25f, 0});
    pad.AddComponent<engine::BoxCollider>();
    pad.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    pad.GetComponent<engine::BoxCollider>()->SetSize({1.5f, 0.5f, 10});
    pad.AddComponent<Tracer>(&out.callbacks);
    pads.push_back(&pad);
  }
  std::vector<engine::Rigidbody*> balls;
  for (int i = 0; i < 40; ++i) {
    GameObject& ball = GameObject::Create("Ball" + std::to_string(i));
    // Values in a braced list are evaluated left to right, so x, y and z take their draws in a
    // fixed order. Plain function arguments would not promise that.
    ball.GetTransform().SetPosition({engine::Random::Range(-5.0f, 5.0f), engine::Random::Range(1.0f, 6.0f),
                                     engine::Random::Range(-5.0f, 5.0f)});
    auto& body = ball.AddComponent<engine::Rigidbody>();
    body.SetMass(engine::Random::Range(0.5f, 2.0f));
    body.SetVelocity({engine::Random::Range(-4.0f, 4.0f), 0, engine::Random::Range(-4.0f, 4.0f)});
    ball.AddComponent<engine::SphereCollider>().SetRadius(engine::Random::Range(0.2f, 0.6f));
    ball.AddComponent<Tracer>(&out.callbacks);
    balls.push_back(&body);
  }
  for (int frame = 0; frame < 180; ++frame) {
    if (frame % 20 == 0)
      for (auto* b : balls)
        b->AddForce({engine::Random::Range(-200.0f, 200.0f), 0, engine::Random::Range(-200.0f, 200.0f)});
    // Pad3 switches at frames 0, 30 and so on up to 150, so overlaps can begin and end without the
    // ball moving.
    if (frame % 30 == 0) pads[3]->SetActive(!pads[3]->ActiveSelf());
    test.RunFrames(1);
  }
  for (auto* b : balls) out.positions.push_back(b->GetTransform().Position());
  return out;
}

TEST(PhysicsDeterminism, SameSeedAndFramesGiveTheSameRun) {
  Outcome first = Simulate(7);
  // Running in the same process also catches state that the first run leaves behind.
  Outcome second = Simulate(7);
  // Two empty lists would be equal as well, so the run has to produce real traffic.
  ASSERT_GT(first.callbacks.size(), 100u);
  EXPECT_EQ(first.callbacks, second.callbacks);
  ASSERT_EQ(first.positions.size(), second.positions.size());
  for (std::size_t i = 0; i < first.positions.size(); ++i)
    EXPECT_EQ(first.positions[i], second.positions[i]) << i;
  // A different seed is a different run: the check above is not vacuous.
  EXPECT_NE(Simulate(8).positions, first.positions);
}

}  // namespace
