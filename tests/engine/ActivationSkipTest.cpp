#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/Button.h"
#include "tests/engine/Probe.h"

using engine::Component;
using engine::GameObject;
using enginetest::Probe;
using Journal = std::vector<std::string>;

namespace {

// Components that declare only some of the lifecycle calls: the engine skips the others.
class Plain : public Component {};

// Only the calls a class declares (itself, through a base, even privately) are delivered.

class StartOnly : public Component {
 public:
  void Start() override { ++starts; }
  int starts = 0;
};

class StartHeir : public StartOnly {};

class PrivateAwake : public Component {
 public:
  bool woke = false;

 private:
  void Awake() override { woke = true; }
};

class UpdateOnly : public Component {
 public:
  void Update() override { ++updates; }
  int updates = 0;
};

class DisableOnly : public Component {
 public:
  void OnDisable() override { ++disables; }
  int disables = 0;
};

// Counts frames in a routine and nothing else.
class Counter : public Component {
 public:
  engine::Routine Count() {
    for (;;) {
      ++frames;
      co_await engine::NextFrame{};
    }
  }
  int frames = 0;
};

// Shows another object from its Update.
class Shower : public Component {
 public:
  void Update() override {
    if (target != nullptr) target->SetActive(true);
    target = nullptr;
  }
  GameObject* target = nullptr;
};

class ActivationSkip : public engine::EngineTest {
 protected:
  Journal journal;
};

TEST_F(ActivationSkip, PartialClassesKeepTheirCallsAndTiming) {
  GameObject& hidden = GameObject::Create("Hidden");
  hidden.SetActive(false);
  auto& update = GameObject::Create("U", &hidden).AddComponent<UpdateOnly>();
  auto& start = GameObject::Create("S", &hidden).AddComponent<StartHeir>();
  auto& disable = GameObject::Create("D", &hidden).AddComponent<DisableOnly>();
  auto& awake = GameObject::Create("A", &hidden).AddComponent<PrivateAwake>();
  GameObject::Create("Shower").AddComponent<Shower>().target = &hidden;
  RunFrames(1);
  // Shown during an Update: the first Update and the Start come the frame after.
  EXPECT_TRUE(awake.woke);
  EXPECT_EQ(update.updates, 0);
  EXPECT_EQ(start.starts, 0);
  RunFrames(1);
  EXPECT_EQ(update.updates, 1);
  EXPECT_EQ(start.starts, 1);
  for (int i = 0; i < 3; ++i) {
    hidden.SetActive(false);
    hidden.SetActive(true);
  }
  hidden.SetActive(false);
  EXPECT_EQ(disable.disables, 4);
  EXPECT_EQ(start.starts, 1);
  hidden.SetActive(true);
  RunFrames(1);
  EXPECT_EQ(update.updates, 2);
}

TEST_F(ActivationSkip, BusyObjectsBelowIdleOnesStillHearEveryChange) {
  GameObject& root = GameObject::Create("Root");
  GameObject* under = &root;
  for (int depth = 0; depth < 4; ++depth) {
    under = &GameObject::Create("Plain", under);
    under->AddComponent<Plain>();
    GameObject::Create("Side", under).AddComponent<Plain>();
  }
  GameObject::Create("Deep", under).AddComponent<Probe>(&journal, "deep");
  RunFrames(1);
  journal.clear();
  for (int i = 0; i < 2; ++i) {
    root.SetActive(false);
    root.SetActive(true);
  }
  EXPECT_EQ(journal, (Journal{"deep:OnDisable", "deep:OnEnable", "deep:OnDisable", "deep:OnEnable"}));
  // A component added to an idle object is heard at the next change.
  root.SetActive(false);
  under->AddComponent<Probe>(&journal, "late");
  journal.clear();
  root.SetActive(true);
  EXPECT_EQ(journal, (Journal{"late:Awake", "late:OnEnable", "deep:OnEnable"}));
}

TEST_F(ActivationSkip, RoutineOfAnIdleComponentStopsWhenItsObjectHides) {
  GameObject& o = GameObject::Create("O");
  auto& counter = o.AddComponent<Counter>();
  o.SetActive(false);
  o.SetActive(true);
  counter.StartRoutine("Count", counter.Count());
  RunFrames(2);
  EXPECT_EQ(counter.frames, 3);
  o.SetActive(false);
  EXPECT_FALSE(counter.IsRoutineRunning("Count"));
  RunFrames(2);
  EXPECT_EQ(counter.frames, 3);
}

TEST_F(ActivationSkip, HeldButtonForgetsThePressWhenItsObjectHides) {
  struct Step {
    bool toggleEnabledWhileHidden;
  };
  for (const Step step : {Step{false}, Step{true}}) {
    GameObject& o = GameObject::Create("Btn");
    auto& button = o.AddComponent<engine::Button>();
    RunFrames(1);
    // Hidden and shown while idle, possibly switched off and on meanwhile.
    o.SetActive(false);
    if (step.toggleEnabledWhileHidden) {
      button.SetEnabled(false);
      button.SetEnabled(true);
    }
    o.SetActive(true);
    button.OnPress(true);
    EXPECT_EQ(button.GetState(), engine::Button::State::Pressed);
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_EQ(button.GetState(), engine::Button::State::Normal) << step.toggleEnabledWhileHidden;
    engine::Destroy(&o);
    RunFrames(1);
  }
}

}  // namespace
