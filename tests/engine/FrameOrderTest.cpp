/*
 * Pins the order of phases within one frame. A component, engine hooks, a posted task, a routine
 * and a scene builder all write to one journal, and the final comparison spells out the sequence.
 * Recording stays off until the component has started, so that setup does not disturb the result.
 */
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineTest.h"
#include "engine/time/Time.h"

using engine::GameObject;
using Journal = std::vector<std::string>;

namespace {

class Stepper : public engine::Component {
 public:
  Journal* journal = nullptr;
  bool armed = false;
  void Start() override { journal->push_back("Start"); }
  void FixedUpdate() override {
    if (armed) journal->push_back("FixedUpdate");
  }
  void Update() override {
    if (!armed) return;
    journal->push_back("Update");
    // Captures the journal pointer by value, so the task does not depend on this component when it
    // runs.
    engine::Engine::Current().Post([j = journal] { j->push_back("posted"); });
    StartRoutine("Next", NextFrameBody());
  }
  void LateUpdate() override {
    if (armed) journal->push_back("LateUpdate");
  }
  engine::Routine NextFrameBody() {
    co_await engine::NextFrame();
    journal->push_back("routine:next-frame");
    co_await engine::WaitEndOfFrame();
    journal->push_back("routine:end-of-frame");
    // Both requests are made in the end-of-frame step but take effect after it: first OnDestroy,
    // then the building of the new scene.
    engine::Destroy(&GetGameObject());
    engine::SceneManager::LoadScene("Next");
  }
  void OnDestroy() override { journal->push_back("OnDestroy"); }
};

class FrameOrder : public engine::EngineTest {};

TEST_F(FrameOrder, PhasesRunInTheDocumentedOrder) {
  Journal journal;
  engine::SceneManager::Register("Next", [&](engine::Scene&) { journal.push_back("scene-built"); });
  auto& s = GameObject::Create("S").AddComponent<Stepper>();
  s.journal = &journal;
  GetEngine().AddFixedStepHook([&](float) {
    if (s.armed) journal.push_back("fixed-hook");
  });
  GetEngine().AddInputHook([&] {
    if (s.armed) journal.push_back("input");
  });
  GetEngine().AddDrawHook([&] {
    if (s.armed) journal.push_back("draw");
  });
  RunFrames(1);
  EXPECT_EQ(journal, (Journal{"Start"}));
  s.armed = true;
  journal.clear();
  RunFrames(1);  // Update starts the routine; it waits for the next frame
  // Drops the first armed frame. The routine it started resumes in the next frame, where the whole
  // sequence is compared. The routine started by that next Update never gets a turn, since the
  // object is destroyed in the same frame.
  journal.clear();
  engine::Time::timeScale = 1.2f;  // 0.02 s of game time in this 1/60 s frame: one fixed step
  RunFrames(1);
  EXPECT_EQ(journal, (Journal{"FixedUpdate", "fixed-hook", "input", "Update", "posted", "routine:next-frame",
                              "LateUpdate", "draw", "routine:end-of-frame", "OnDestroy", "scene-built"}));
}

}  // namespace
