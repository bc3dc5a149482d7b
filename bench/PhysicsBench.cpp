/*
 * Measures the cost of one fixed 0.02 s physics step in a crowded flat scene. The benchmark builds
 * walls, triggers and spheres, runs 100 untimed steps so that contacts and overlaps are under way,
 * then times further steps through the current PhysicsWorld. Pad components tally the trigger
 * callbacks, and their sum becomes a per-step counter next to the time.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/random/Random.h"
#include "engine/testing/TestEngine.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Counts the overlaps a trigger reports, so the callbacks are part of the cost.
class Pad : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider&) override { ++events; }
  void OnTriggerStay(engine::Collider&) override { ++events; }
  void OnTriggerExit(engine::Collider&) override { ++events; }
  long events = 0;
};

// 500 spheres moving in a walled 60 x 60 field, pushed now and then, among 200 static triggers.
void BM_PhysicsStep500Spheres200Triggers(benchmark::State& state) {
  engine::TestEngine test(99);
  auto wall = [](Vector3 at, Vector3 size) {
    GameObject& w = GameObject::Create("Wall");
    w.GetTransform().SetPosition(at);
    w.AddComponent<engine::BoxCollider>().SetSize(size);
  };
  // A wall centred at 31 and 2 thick has its inner face at 30, which gives the 60-unit field; the
  // length of 64 closes the corners.
  wall({31, 0, 0}, {2, 4, 64});
  wall({-31, 0, 0}, {2, 4, 64});
  wall({0, 0, 31}, {64, 4, 2});
  wall({0, 0, -31}, {64, 4, 2});
  std::vector<Pad*> pads;
  for (int i = 0; i < 200; ++i) {
    GameObject& t = GameObject::Create("Trigger" + std::to_string(i));
    // Staying within 29 keeps the centres one unit inside the wall faces at 30.
    t.GetTransform().SetPosition(
        {engine::Random::Range(-29.0f, 29.0f), 0, engine::Random::Range(-29.0f, 29.0f)});
    if (i % 2 == 0) {
      t.AddComponent<engine::SphereCollider>().SetIsTrigger(true);
    } else {
      auto& box = t.AddComponent<engine::BoxCollider>();
      box.SetIsTrigger(true);
      box.SetSize({1.5f, 1, 1.5f});
    }
    pads.push_back(&t.AddComponent<Pad>());
  }
  std::vector<engine::Rigidbody*> bodies;
  for (int i = 0; i < 500; ++i) {
    GameObject& s = GameObject::Create("Sphere" + std::to_string(i));
    s.GetTransform().SetPosition(
        {engine::Random::Range(-29.0f, 29.0f), 0, engine::Random::Range(-29.0f, 29.0f)});
    auto& body = s.AddComponent<engine::Rigidbody>();
    // Without gravity, and with zero vertical velocity and force, the spheres stay at wall height
    // although there is no floor.
    body.SetUseGravity(false);
    body.SetVelocity({engine::Random::Range(-5.0f, 5.0f), 0, engine::Random::Range(-5.0f, 5.0f)});
    s.AddComponent<engine::SphereCollider>().SetRadius(0.4f);
    bodies.push_back(&body);
  }
  engine::PhysicsWorld& world = engine::PhysicsWorld::Current();
  auto push = [&](int step) {
    // A push comes once in 25 steps, or 0.5 s of simulated time, so that the spheres keep moving.
    if (step % 25 != 0) return;
    for (auto* b : bodies)
      b->AddForce({engine::Random::Range(-100.0f, 100.0f), 0, engine::Random::Range(-100.0f, 100.0f)});
  };
  int step = 0;
  for (; step < 100; ++step) {
    push(step);
    world.Step(0.02f);
  }
  for (auto _ : state) {
    push(step++);
    world.Step(0.02f);
  }
  long events = 0;
  for (Pad* p : pads) events += p->events;
  // The step count includes the 100 warm-up steps, as the pads' totals do, so the ratio is
  // consistent and the divisor is never zero.
  state.counters["trigger_callbacks_per_step"] = static_cast<double>(events) / step;
}
BENCHMARK(BM_PhysicsStep500Spheres200Triggers)->Unit(benchmark::kMicrosecond);

}  // namespace
