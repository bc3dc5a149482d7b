/*
 * Checks when touching colliders report Enter, Stay and Exit, by building small scenes, stepping a
 * test engine and comparing a journal of text lines. Recorder components write the Enter and Exit
 * lines into the Journal of a World and count Stays apart, so a comparison covers the order of
 * events too. The overlap rules sit in a table whose rows arrange a scene, run some frames, act on
 * it and run some more. The later tests cover step counts, late listeners, rows of neighbours, a
 * scene switch and a kinematic push. Distances fit an unset sphere radius of 0.5, so two such
 * spheres meet below 1.0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestEngine.h"

using engine::Collider;
using engine::GameObject;
using engine::Vector3;
using Journal = std::vector<std::string>;

namespace {

// Writes "label:Enter:Other" and "label:Exit:Other"; counts Stays per other object.
class Recorder : public engine::Component {
 public:
  // The journal is borrowed, not owned: the recorders of a test share one Journal, and that puts
  // the lines of different objects into a single order of calls.
  Recorder(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  void OnTriggerEnter(Collider& other) override { Note("Enter", other); }
  // operator[] starts a new name at 0 and then counts, so a name found in the map had at least one
  // Stay. Looking up a missing name this way adds it, so code that lists names, as the row test
  // does, has to iterate instead.
  void OnTriggerStay(Collider& other) override { ++stays[other.Name()]; }
  void OnTriggerExit(Collider& other) override { Note("Exit", other); }
  // Collisions go into the same journal as triggers, so a pair that wrongly collides fails a
  // trigger case with an extra line.
  void OnCollisionEnter(engine::Collision& c) override { Note("CollisionEnter", *c.collider); }
  void OnCollisionExit(engine::Collision& c) override { Note("CollisionExit", *c.collider); }
  std::map<std::string, int> stays;

 private:
  void Note(const char* what, Collider& other) {
    journal_->push_back(label_ + ":" + what + ":" + other.Name());
  }
  Journal* journal_;
  std::string label_;
};

// Picks up what it touches by switching it off, as the game's collectors do.
class Picker : public engine::Component {
 public:
  Picker(Journal* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  // Deactivates the other object from inside the callback, while the step may still have further
  // pairs to report; the two-picker case depends on that timing. The line is written first, so it
  // precedes the Exit that the deactivation brings.
  void OnTriggerEnter(Collider& other) override {
    journal_->push_back(label_ + ":picks:" + other.Name());
    other.GetGameObject().SetActive(false);
  }
  void OnTriggerExit(Collider& other) override { journal_->push_back(label_ + ":Exit:" + other.Name()); }

 private:
  Journal* journal_;
  std::string label_;
};

// A coin that pays the first collider staying in it, then switches its own trigger off.
class PayOnStay : public engine::Component {
 public:
  explicit PayOnStay(Journal* journal) : journal_(journal) {}
  // Needs a SphereCollider on its own object, as MakeCoin gives. Only the collider goes off, not
  // the object, which is why the coin's Recorder can still write its Exit lines.
  void OnTriggerStay(Collider& other) override {
    journal_->push_back("Coin:pays:" + other.Name());
    GetComponent<engine::SphereCollider>()->SetEnabled(false);
  }

 private:
  Journal* journal_;
};

class ImpactProbe : public engine::Component {
 public:
  explicit ImpactProbe(Vector3* out) : out_(out) {}
  // A later impact overwrites an earlier one, so the caller reads the latest.
  void OnCollisionEnter(engine::Collision& c) override { *out_ = c.relativeVelocity; }

 private:
  Vector3* out_;
};

class StepCounter : public engine::Component {
 public:
  // Counts fixed physics steps, which run at their own rate beside the frames: 60 frames make 50
  // steps in the Stay test. It has no trigger callback, and the late-listener test makes use of
  // that.
  void FixedUpdate() override { ++steps; }
  int steps = 0;
};

// picker and coin are just the two handles through which act reaches the scene; some cases store a
// Trap, Zone, Wall, Shot or Hit in them. A handle stays null where arrange does not set it, and
// World frees neither.
struct World {
  Journal journal;
  GameObject* picker = nullptr;
  GameObject* coin = nullptr;
};

// A kinematic picker with a solid sphere at the origin, and a coin trigger over it.
GameObject& MakePicker(World& w, const std::string& name, Vector3 at, bool recorder = true) {
  GameObject& p = GameObject::Create(name);
  p.GetTransform().SetPosition(at);
  // Kinematic, so the solid sphere stays where its transform puts it. Overlapping pickers, or a
  // picker over a solid coin, give no collision lines in the cases below.
  p.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
  p.AddComponent<engine::SphereCollider>();
  // Callers that pass false listen through another component or a child, or add a recorder later,
  // and lines from the picker itself would get in the way.
  if (recorder) p.AddComponent<Recorder>(&w.journal, name);
  return p;
}

// Adds no Rigidbody, so a coin made solid is a static collider. With trigger false it starts out
// solid, for the case that turns it into a trigger later.
GameObject& MakeCoin(World& w, Vector3 at, bool trigger = true) {
  GameObject& c = GameObject::Create("Coin");
  c.GetTransform().SetPosition(at);
  c.AddComponent<engine::SphereCollider>().SetIsTrigger(trigger);
  c.AddComponent<Recorder>(&w.journal, "Coin");
  return c;
}

// A body flying nowhere (no gravity, no speed) with a solid sphere on its own object.
GameObject& MakeFlyer(World& w) {
  GameObject& f = GameObject::Create("Flyer");
  // Without gravity the body stays at the origin through the steps, so a later Enter comes from
  // the change made by act and not from drift.
  f.AddComponent<engine::Rigidbody>().SetUseGravity(false);
  f.AddComponent<engine::SphereCollider>();
  f.AddComponent<Recorder>(&w.journal, "Flyer");
  return f;
}

// The centres are 0.5 apart and the two radii add up to 1.0, so the pair overlaps from the start.
// Picker is created first, and kEntered lists its side first.
void Standard(World& w) {
  w.picker = &MakePicker(w, "Picker", {0, 0, 0});
  w.coin = &MakeCoin(w, {0.5f, 0, 0});
}

// One row of the table. arrange runs before the first step and act between two steps, not inside a
// callback. before and after are compared whole, so a missing, extra or reordered line fails the
// row.
struct Case {
  const char* name;
  std::function<void(World&)> arrange;
  Journal before;  // after arranging and a few steps
  std::function<void(World&)> act;
  Journal after;  // after acting and a few steps
};

// Needs coin to be set and to carry a SphereCollider; a row that puts a box Trap or Zone into coin
// must not call it.
engine::SphereCollider& CoinCollider(World& w) { return *w.coin->GetComponent<engine::SphereCollider>(); }

// One Enter per side, although several steps pass: later steps of the same overlap are Stays,
// which go into the counts and not the journal.
const Journal kEntered{"Picker:Enter:Coin", "Coin:Enter:Picker"};

// Walks the rows through the loop at the end. An empty before shows that arrange alone caused no
// event, so the lines in after are owed to act; an empty after shows that act changed nothing the
// listeners should hear.
TEST(PhysicsTriggers, FollowTheOverlapRules) {
  const std::vector<Case> cases = {
      {"enter over an existing overlap when enabled",
       [](World& w) {
         Standard(w);
         // Disabled before the first step, so the spheres overlap in place while before stays
         // empty. Enabling must then bring Enter without anything moving.
         CoinCollider(w).SetEnabled(false);
       },
       {},
       [](World& w) { CoinCollider(w).SetEnabled(true); },
       kEntered},
      {"enter over an existing overlap when activated",
       [](World& w) {
         Standard(w);
         w.coin->SetActive(false);
       },
       {},
       [](World& w) { w.coin->SetActive(true); },
       kEntered},
      {"enter when a solid collider turns into a trigger over an overlap",
       [](World& w) {
         w.picker = &MakePicker(w, "Picker", {0, 0, 0});
         // A solid coin against a kinematic body gives no collision event, hence the empty before.
         // The Enter comes from the switch to trigger alone.
         w.coin = &MakeCoin(w, {0.5f, 0, 0}, false);
       },
       {},
       [](World& w) { CoinCollider(w).SetIsTrigger(true); },
       kEntered},
      {"exit on disable: the disabled collider's object still hears it",
       Standard,
       kEntered,
       [](World& w) { CoinCollider(w).SetEnabled(false); },
       {"Picker:Exit:Coin", "Coin:Exit:Picker"}},
      {"exit on deactivate: only the other side hears it",
       Standard,
       kEntered,
       [](World& w) { w.coin->SetActive(false); },
       {"Picker:Exit:Coin"}},
      {"exit on destroy: only the other side hears it",
       Standard,
       kEntered,
       [](World& w) { engine::Destroy(w.coin); },
       {"Picker:Exit:Coin"}},
      {"exit on destroying just the collider",
       Standard,
       kEntered,
       [](World& w) { engine::Destroy(&CoinCollider(w)); },
       {"Picker:Exit:Coin", "Coin:Exit:Picker"}},
      {"exit on moving away",
       Standard,
       kEntered,
       [](World& w) {
         // 5 is far past the 1.0 at which two spheres part. Neither object was switched off, so
         // both sides hear Exit.
         w.coin->GetTransform().SetPosition({5, 0, 0});
       },
       {"Picker:Exit:Coin", "Coin:Exit:Picker"}},
      {"enter again after moving back",
       [](World& w) {
         Standard(w);
         // Moved away before the first step, so the starting overlap at 0.5 is never reported.
         w.coin->GetTransform().SetPosition({5, 0, 0});
       },
       {},
       [](World& w) {
         // 0.9 is just inside the reach of 1.0.
         w.coin->GetTransform().SetPosition({0.9f, 0, 0});
       },
       kEntered},
      {"triggers see triggers without bodies",
       [](World& w) {
         // Neither Trap nor Coin has a Rigidbody: two triggers meet without one. Their centres are
         // 0.4 apart.
         GameObject& trap = GameObject::Create("Trap");
         trap.AddComponent<engine::SphereCollider>().SetIsTrigger(true);
         trap.AddComponent<Recorder>(&w.journal, "Trap");
         w.coin = &MakeCoin(w, {0, 0.4f, 0});
       },
       {"Trap:Enter:Coin", "Coin:Enter:Trap"},
       [](World& w) { CoinCollider(w).SetEnabled(false); },
       {"Trap:Exit:Coin", "Coin:Exit:Trap"}},
      {"box trigger around a sphere",
       [](World& w) {
         // The picker's sphere reaches z 0.5 and so enters the box that starts at -0.3. Once the
         // box has shrunk to start at 0.7 there is a gap of 0.2, though its centre has not moved.
         w.picker = &MakePicker(w, "Picker", {0, 0, 0});
         GameObject& trap = GameObject::Create("Trap");
         trap.GetTransform().SetPosition({0, 0, 1.2f});
         trap.GetTransform().SetLocalScale({1, 1, 3});  // box spans z -0.3..2.7 with size 1
         trap.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
         trap.AddComponent<Recorder>(&w.journal, "Trap");
         w.coin = &trap;
       },
       {"Picker:Enter:Trap", "Trap:Enter:Picker"},
       [](World& w) {
         w.coin->GetTransform().SetLocalScale({1, 1, 1});
       },  // now z 0.7..1.7
       {"Picker:Exit:Trap", "Trap:Exit:Picker"}},
      {"a box trigger turned on its corner is met at its faces, not its bounding box",
       [](World& w) {
         // A box of size 2 has its faces 1.0 from the centre, and the 45 degree turn points one of
         // them along x = z. The picker is 1.70 from the centre, so 0.70 off that face and out of
         // reach for its radius of 0.5. The upright bounding box extends 1.41 along x and z and
         // holds the picker's centre, so a test against that box would report a false Enter.
         w.picker = &MakePicker(w, "Picker", {1.2f, 0, 1.2f});  // 0.7 beyond the turned face
         GameObject& trap = GameObject::Create("Trap");
         trap.GetTransform().SetEulerAngles({0, 45, 0});
         trap.AddComponent<engine::BoxCollider>().SetSize({2, 2, 2});
         trap.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
         trap.AddComponent<Recorder>(&w.journal, "Trap");
         w.coin = &trap;
       },
       {},
       [](World& w) {
         // Now 1.34 from the centre and 0.34 from the face, less than the radius of 0.5.
         w.picker->GetTransform().SetPosition({0.95f, 0, 0.95f});
       },
       {"Picker:Enter:Trap", "Trap:Enter:Picker"}},
      {"a small collider deep inside a large trigger stays inside",
       [](World& w) {
         w.picker = &MakePicker(w, "Picker", {0, 0, 0});
         // A radius of 0.1 keeps the sphere's surface far from the zone's faces at 10 and the
         // dome's shell at 15. A test that looked for touching surfaces would miss the overlap;
         // being inside has to count.
         w.picker->GetComponent<engine::SphereCollider>()->SetRadius(0.1f);
         GameObject& zone = GameObject::Create("Zone");
         zone.AddComponent<engine::BoxCollider>().SetSize({20, 20, 20});
         zone.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
         zone.AddComponent<Recorder>(&w.journal, "Zone");
         // Dome has no Recorder, so its pairs show one line each, written by the other side. Zone
         // and Dome are both triggers and meet each other as well.
         GameObject& dome = GameObject::Create("Dome");
         dome.AddComponent<engine::SphereCollider>().SetRadius(15);
         dome.GetComponent<engine::SphereCollider>()->SetIsTrigger(true);
         w.coin = &zone;
       },
       {"Picker:Enter:Zone", "Zone:Enter:Picker", "Picker:Enter:Dome", "Zone:Enter:Dome"},
       [](World& w) {
         // This is 3.74 from the origin and still inside both, so neither an Exit nor a second
         // Enter may come.
         w.picker->GetTransform().SetPosition({3, 2, 1});
       },
       {}},
      {"ignored layers never meet",
       [](World& w) {
         // Only the pair 8 and 9 is ignored, so moving the coin to layer 10 is enough to let the
         // standing overlap report Enter.
         engine::Physics::IgnoreLayerCollision(8, 9);
         Standard(w);
         w.picker->SetLayer(8);
         w.coin->SetLayer(9);
       },
       {},
       [](World& w) { w.coin->SetLayer(10); },
       kEntered},
      {"a placed trigger moved onto an ignored layer stops meeting",
       [](World& w) {
         engine::Physics::IgnoreLayerCollision(8, 9);
         Standard(w);
         // The coin keeps its starting layer for now, which does meet layer 8. The pair enters
         // first, so the later move to 9 has an overlap to end.
         w.picker->SetLayer(8);
       },
       kEntered,
       [](World& w) { w.coin->SetLayer(9); },
       {"Picker:Exit:Coin", "Coin:Exit:Picker"}},
      {"a placed trigger turned solid against a kinematic body stops meeting",
       Standard,
       kEntered,
       [](World& w) { CoinCollider(w).SetIsTrigger(false); },
       {"Picker:Exit:Coin", "Coin:Exit:Picker"}},
      {"a sensor off its parent's origin meets at its own place",
       [](World& w) {
         // Check sits at x 2 and the coin at 2.8, so they are 0.8 apart and meet. A sensor wrongly
         // taken to be at its parent's origin would be 2.8 away and miss.
         w.picker = &MakePicker(w, "Picker", {0, 0, 0}, false);
         GameObject& check = GameObject::Create("Check", w.picker);
         check.GetTransform().SetLocalPosition({2, 0, 0});
         check.AddComponent<engine::SphereCollider>().SetIsTrigger(true);
         check.AddComponent<Recorder>(&w.journal, "Check");
         w.coin = &MakeCoin(w, {2.8f, 0, 0});
       },
       {"Check:Enter:Coin", "Coin:Enter:Check"},
       [](World& w) {
         // At the parent's origin the sensor is 2.8 from the coin and exits. It now overlaps the
         // picker's own solid sphere, but colliders of one body do not report each other, so after
         // has no line for that pair.
         w.picker->GetTransform().GetChild(0)->SetLocalPosition({0, 0, 0});
       },
       {"Check:Exit:Coin", "Coin:Exit:Check"}},
      {"a sensor grown by its own scale, then sitting on its parent's scale",
       [](World& w) {
         w.picker = &MakePicker(w, "Picker", {0, 0, 0}, false);
         // With the solid sphere off, the child's sensor is the one collider left on the picker
         // that can meet anything.
         w.picker->GetComponent<engine::SphereCollider>()->SetEnabled(false);
         GameObject& check = GameObject::Create("Check", w.picker);
         // Scale 3 takes the radius from 0.5 to 1.5; with the coin's 0.5 that reaches 2.0, past
         // the distance of 1.8.
         check.GetTransform().SetLocalScale({3, 3, 3});
         check.AddComponent<engine::SphereCollider>().SetIsTrigger(true);
         check.AddComponent<Recorder>(&w.journal, "Check");
         w.coin = &MakeCoin(w, {1.8f, 0, 0});
       },
       {"Check:Enter:Coin", "Coin:Enter:Check"},
       [](World& w) {
         // The sensor's own scale of 1 and the parent's 0.5 multiply to a radius of 0.25, and 0.25
         // + 0.5 falls short of 1.8.
         w.picker->GetTransform().GetChild(0)->SetLocalScale({1, 1, 1});
         w.picker->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
       },
       {"Check:Exit:Coin", "Coin:Exit:Check"}},
      {"a sensor sitting on a grown parent reaches as far as the parent's scale",
       [](World& w) {
         w.picker = &MakePicker(w, "Picker", {0, 0, 0}, false);
         w.picker->GetComponent<engine::SphereCollider>()->SetEnabled(false);
         GameObject& check = GameObject::Create("Check", w.picker);
         // At scale 1 the reach is 1.0 and misses the coin at 1.8. Scaling only the parent to 3
         // must lift it to 2.0, so the sensor's size has to include its parent's scale.
         check.AddComponent<engine::SphereCollider>().SetIsTrigger(true);
         check.AddComponent<Recorder>(&w.journal, "Check");
         w.coin = &MakeCoin(w, {1.8f, 0, 0});
       },
       {},
       [](World& w) {
         w.picker->GetTransform().SetLocalScale({3, 3, 3});
       },
       {"Check:Enter:Coin", "Coin:Enter:Check"}},
      {"a solid part grown on its moving body meets what it now reaches",
       [](World& w) {
         // Flyer and coin are 1.6 apart, beyond the reach of 1.0. The three Flyer rows close that
         // gap in different ways: a radius of 1.5 makes the reach 2.0, a centre at 1.2 leaves 0.4
         // between the spheres, and scale 3 gives the radius 1.5 again. The body's position does
         // not change in these rows, so a change of shape alone has to be noticed.
         w.picker = &MakeFlyer(w);
         w.coin = &MakeCoin(w, {1.6f, 0, 0});
       },
       {},
       [](World& w) { w.picker->GetComponent<engine::SphereCollider>()->SetRadius(1.5f); },
       {"Flyer:Enter:Coin", "Coin:Enter:Flyer"}},
      {"a solid part's centre moved on its body meets what it now reaches",
       [](World& w) {
         w.picker = &MakeFlyer(w);
         w.coin = &MakeCoin(w, {1.6f, 0, 0});
       },
       {},
       [](World& w) {
         w.picker->GetComponent<engine::SphereCollider>()->SetCenter({1.2f, 0, 0});
       },
       {"Flyer:Enter:Coin", "Coin:Enter:Flyer"}},
      {"a body grown by its scale grows its solid part",
       [](World& w) {
         w.picker = &MakeFlyer(w);
         w.coin = &MakeCoin(w, {1.6f, 0, 0});
       },
       {},
       [](World& w) {
         w.picker->GetTransform().SetLocalScale({3, 3, 3});
       },
       {"Flyer:Enter:Coin", "Coin:Enter:Flyer"}},
      {"a solid collider on its own moved by its transform meets where it now stands",
       [](World& w) {
         // Wall is solid, and neither it nor the coin has a Rigidbody; the pair still has to meet.
         GameObject& wall = GameObject::Create("Wall");
         wall.GetTransform().SetPosition({5, 0, 0});
         wall.AddComponent<engine::BoxCollider>();
         wall.AddComponent<Recorder>(&w.journal, "Wall");
         w.picker = &wall;
         w.coin = &MakeCoin(w, {1.6f, 0, 0});
       },
       {},
       [](World& w) {
         // The box of size 1 now spans x 0.5 to 1.5, and the coin begins at 1.1.
         w.picker->GetTransform().SetPosition({1.0f, 0, 0});
       },
       {"Wall:Enter:Coin", "Coin:Enter:Wall"}},
      {"a trigger grown where it stands meets what it now reaches",
       [](World& w) {
         // Both objects stand still 3 apart; the coin's new radius of 3.0 and the picker's 0.5
         // reach 3.5.
         w.picker = &MakePicker(w, "Picker", {0, 0, 0});
         w.coin = &MakeCoin(w, {3, 0, 0});
       },
       {},
       [](World& w) { CoinCollider(w).SetRadius(3.0f); },
       kEntered},
      {"a sensor on its own still body rides its moving parent into a coin",
       [](World& w) {
         GameObject& shot = GameObject::Create("Shot");
         // Shot has a body but no collider, so the sensor on its child is what can meet the coin.
         shot.AddComponent<engine::Rigidbody>().SetUseGravity(false);
         GameObject& check = GameObject::Create("Check", &shot);
         // This body gets no velocity of its own; the child must be carried along by its parent.
         check.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
         check.AddComponent<engine::SphereCollider>().SetIsTrigger(true);
         check.AddComponent<Recorder>(&w.journal, "Check");
         w.picker = &shot;
         w.coin = &MakeCoin(w, {1.6f, 0, 0});
       },
       {},
       [](World& w) {
         // 25 units a second are 0.5 a step at 50 steps a second, and the 4 frames after act hold
         // three steps. The sensor goes to 0.5, 1.0 and 1.5: it meets the coin once past 0.6 and
         // is still inside at the end, so no Exit follows.
         w.picker->GetComponent<engine::Rigidbody>()->SetVelocity({25, 0, 0});
       },
       {"Check:Enter:Coin", "Coin:Enter:Check"}},
      {"a still body set moving goes by its own velocity",
       [](World& w) {
         GameObject& shot = GameObject::Create("Shot");
         engine::Rigidbody& body = shot.AddComponent<engine::Rigidbody>();
         body.SetUseGravity(false);
         body.SetIsKinematic(true);
         shot.AddComponent<engine::SphereCollider>().SetIsTrigger(true);
         shot.AddComponent<Recorder>(&w.journal, "Shot");
         w.picker = &shot;
         w.coin = &MakeCoin(w, {1.6f, 0, 0});
       },
       {},
       [](World& w) {
         auto* body = w.picker->GetComponent<engine::Rigidbody>();
         // Released before the velocity is set, so the speed is given to a body that already moves
         // by its own velocity.
         body->SetIsKinematic(false);
         body->SetVelocity({25, 0, 0});
       },
       {"Shot:Enter:Coin", "Coin:Enter:Shot"}},
      {"a child collider's events reach its body's object too",
       [](World& w) {
         GameObject& unit = GameObject::Create("Unit");
         // Unit carries the body and Hit the collider. An event on that collider goes to Hit first
         // and then to Unit, so one overlap gives two lines; Target has no Recorder. Once Hit is
         // inactive, Unit alone is left to hear the Exit.
         unit.AddComponent<engine::Rigidbody>().SetUseGravity(false);
         unit.AddComponent<Recorder>(&w.journal, "Unit");
         GameObject& hit = GameObject::Create("Hit", &unit);
         hit.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
         hit.AddComponent<Recorder>(&w.journal, "Hit");
         w.picker = &hit;
         GameObject& target = GameObject::Create("Target");
         target.GetTransform().SetPosition({0.8f, 0, 0});
         target.AddComponent<engine::SphereCollider>();
         w.coin = &target;
       },
       {"Hit:Enter:Target", "Unit:Enter:Target"},
       [](World& w) { w.picker->SetActive(false); },
       {"Unit:Exit:Target"}},
      {"two pickers in one step: the first switches the coin off, the second gets nothing",
       [](World& w) {
         // P is created first and, as the expected lines show, served first. Its Enter deactivates
         // the coin, so the coin's own Recorder writes nothing and Q gets neither Enter nor Exit,
         // while P still gets the Exit that closes its overlap.
         MakePicker(w, "P", {0, 0, 0}, false).AddComponent<Picker>(&w.journal, "P");
         MakePicker(w, "Q", {0.6f, 0, 0}, false).AddComponent<Picker>(&w.journal, "Q");
         w.coin = &MakeCoin(w, {0.3f, 0, 0});
         // Kept off through the first steps, so that P and Q are both due to meet the coin in the
         // same step.
         CoinCollider(w).SetEnabled(false);
       },
       {},
       [](World& w) { CoinCollider(w).SetEnabled(true); },
       {"P:picks:Coin", "P:Exit:Coin"}},
      {"a coin paying the first collider that stays pays no other",
       [](World& w) {
         MakePicker(w, "P", {0, 0, 0});
         MakePicker(w, "Q", {0.6f, 0, 0});
         w.coin = &MakeCoin(w, {0.3f, 0, 0});
         // Starts disabled, and before has no payment although the overlaps last: a disabled
         // component is not called. Once enabled, it pays P and turns the trigger off, so Q goes
         // unpaid, yet both pairs end with an Exit on both sides.
         w.coin->AddComponent<PayOnStay>(&w.journal).SetEnabled(false);
       },
       {"P:Enter:Coin", "Coin:Enter:P", "Q:Enter:Coin", "Coin:Enter:Q"},
       [](World& w) { w.coin->GetComponent<PayOnStay>()->SetEnabled(true); },
       {"Coin:pays:P", "P:Exit:Coin", "Coin:Exit:P", "Q:Exit:Coin", "Coin:Exit:Q"}},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::TestEngine test;
    World w;
    c.arrange(w);
    // 4 frames of 1/60 s are 0.067 s and hold three steps of 0.02 s: one for Enter and two more in
    // which a wrong repeat or an early Exit would show.
    test.RunFrames(4);
    EXPECT_EQ(w.journal, c.before);
    // Cleared so that after lists just what act brings about.
    w.journal.clear();
    c.act(w);
    test.RunFrames(4);
    EXPECT_EQ(w.journal, c.after);
  }
}

TEST(PhysicsTriggers, StayFiresOnEveryStepOfAnOverlap) {
  engine::TestEngine test;
  World w;
  Standard(w);
  auto& counter = GameObject::Create("Counter").AddComponent<StepCounter>();
  test.RunFrames(1);  // no step yet: 1/60 s is less than one step
  EXPECT_TRUE(w.journal.empty());
  test.RunFrames(59);
  // 50 steps in one second: the first reports Enter, every later one Stay, on both sides.
  EXPECT_EQ(counter.steps, 50);
  EXPECT_EQ(w.journal, kEntered);
  // 49 and not 50: the step that reports Enter does not report a Stay as well.
  EXPECT_EQ(w.picker->GetComponent<Recorder>()->stays["Coin"], 49);
  EXPECT_EQ(w.coin->GetComponent<Recorder>()->stays["Picker"], 49);
}

// Objects whose components have no callbacks are passed over; one added during an overlap,
// or to an object passed over until then, hears every later step.
TEST(PhysicsTriggers, AListenerAddedDuringAnOverlapHearsItsStays) {
  engine::TestEngine test;
  World w;
  w.picker = &MakePicker(w, "Picker", {0, 0, 0}, false);
  // Gives the picker a component, but none that listens for triggers.
  w.picker->AddComponent<StepCounter>();
  w.coin = &MakeCoin(w, {0.5f, 0, 0});
  // 30 frames are 0.5 s, so 25 steps of the overlap pass before the picker has a listener.
  test.RunFrames(30);
  EXPECT_EQ(w.journal, (Journal{"Coin:Enter:Picker"}));
  auto& late = w.picker->AddComponent<Recorder>(&w.journal, "Picker");
  test.RunFrames(6);  // five steps
  EXPECT_EQ(late.stays["Coin"], 5);
  EXPECT_EQ(w.journal, (Journal{"Coin:Enter:Picker"}));  // no Enter: it entered before
}

// Rows of triggers along either flat axis: each meets exactly its two neighbours.
TEST(PhysicsTriggers, RowsAlongEitherAxisMeetTheirNeighbours) {
  // A search that sorts along one axis could find the pairs in one direction and miss them in the
  // other, so both are run.
  for (bool alongZ : {false, true}) {
    SCOPED_TRACE(alongZ ? "along z" : "along x");
    engine::TestEngine test;
    World w;
    std::vector<Recorder*> row;
    for (int i = 0; i < 20; ++i) {
      GameObject& o = GameObject::Create("T" + std::to_string(i));
      // Neighbours at 0.9 are within the reach of 1.0, and the next but one at 1.8 is not. The 0.3
      // on the other axis is the same for the whole row and changes no distance.
      float at = 0.9f * static_cast<float>(i);
      o.GetTransform().SetPosition(alongZ ? Vector3{0.3f, 0, at} : Vector3{at, 0, 0.3f});
      o.AddComponent<engine::SphereCollider>().SetIsTrigger(true);
      row.push_back(&o.AddComponent<Recorder>(&w.journal, o.Name()));
    }
    test.RunFrames(4);
    EXPECT_EQ(w.journal.size(), 38u);  // 19 neighbouring pairs, both sides
    for (std::size_t i = 0; i < row.size(); ++i) {
      std::vector<std::string> seen;
      // The names come from the Stay counts, so a pair has to last beyond its Enter step to be
      // seen.
      for (const auto& [name, count] : row[i]->stays) seen.push_back(name);
      std::vector<std::string> neighbours;
      if (i > 0) neighbours.push_back("T" + std::to_string(i - 1));
      if (i + 1 < row.size()) neighbours.push_back("T" + std::to_string(i + 1));
      std::sort(seen.begin(), seen.end());
      // Sorted as text, to match the names in seen: for i = 10 the order is T11, then T9.
      std::sort(neighbours.begin(), neighbours.end());
      EXPECT_EQ(seen, neighbours) << "T" << i;
    }
  }
}

// A scene switch destroys the coin under a picker that survives it: the picker hears the Exit
// in the frame of the switch, while the coin's memory still lives.
TEST(PhysicsTriggers, SceneSwitchEndsOverlapsWithSurvivors) {
  engine::TestEngine test;
  World w;
  // The scene Next adds no objects, so what is heard after the switch comes from the old overlap.
  engine::SceneManager::Register("Next", [](engine::Scene&) {});
  Standard(w);
  engine::DontDestroyOnLoad(w.picker);
  test.RunFrames(4);
  ASSERT_EQ(w.journal, kEntered);
  w.journal.clear();
  // No frames run between the switch and the check, so the Exit must have arrived when this call
  // returns. The coin is destroyed with its object and writes no line of its own.
  test.LoadSceneNow("Next");
  EXPECT_EQ(w.journal, (Journal{"Picker:Exit:Coin"}));
  // Further steps must not report the ended overlap a second time.
  test.RunFrames(4);
  EXPECT_EQ(w.journal, (Journal{"Picker:Exit:Coin"}));
}

// A kinematic body moved by its transform pushes a dynamic one out of its way.
TEST(PhysicsTriggers, KinematicBodyPushesDynamicBody) {
  engine::TestEngine test;
  World w;
  GameObject& wall = GameObject::Create("Wall");
  // The wall's face starts at x -1.5 and the ball's side is at -0.5, so they touch after about 20
  // of the 60 frames.
  wall.GetTransform().SetPosition({-2, 0, 0});
  wall.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
  wall.AddComponent<engine::BoxCollider>().SetSize({1, 2, 2});
  wall.AddComponent<Recorder>(&w.journal, "Wall");
  Vector3 wallImpact;
  // The wall is given no velocity, so its impact speed has to come from how far the transform
  // moved within a step of 0.02 s: 0.05 gives 2.5, and 0.1, when two frames fall between two
  // steps, gives 5.0.
  wall.AddComponent<ImpactProbe>(&wallImpact);
  GameObject& ball = GameObject::Create("Ball");
  auto& body = ball.AddComponent<engine::Rigidbody>();
  body.SetUseGravity(false);
  ball.AddComponent<engine::SphereCollider>();
  for (int i = 0; i < 60; ++i) {
    wall.GetTransform().Translate({0.05f, 0, 0});  // 3 units a second
    test.RunFrames(1);
  }
  EXPECT_NEAR(wall.GetTransform().Position().x, 1.0f, 1e-4f);  // where its transform put it
  // Half the wall's width and the ball's radius put the centres 1.0 apart at contact; 0.9 leaves
  // 0.1 for overlap not yet pushed out.
  EXPECT_GT(ball.GetTransform().Position().x, wall.GetTransform().Position().x + 0.9f);
  EXPECT_GT(body.Velocity().x, 1.0f);
  // Only the first line is pinned, since the ball may part from the wall and be hit again.
  EXPECT_EQ(w.journal.front(), "Wall:CollisionEnter:Ball");
  // The wall moves 0.05 a frame, so 0.05 or 0.1 between two steps.
  EXPECT_TRUE(std::fabs(wallImpact.x - 2.5f) < 1e-3f || std::fabs(wallImpact.x - 5.0f) < 1e-3f)
      << wallImpact.x;
}

}  // namespace
