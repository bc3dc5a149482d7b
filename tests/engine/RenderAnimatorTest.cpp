/*
 * Plays animator states over simulated frames and checks when their events reach a receiver on the
 * same object. SetUp registers the machine as a template; most tests instantiate it, start a state
 * with Play, advance with RunFrames or RunSeconds, and then read the calls that the receiver
 * collected. State time grows by game time multiplied by the animator's speed, so the time scale
 * and SetSpeed both shift the frame in which an event fires.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/render/AnimationEvent.h"
#include "engine/render/AnimationEventReceiver.h"
#include "engine/render/Animator.h"
#include "engine/testing/EngineTest.h"
#include "engine/time/Time.h"

using engine::AnimationEvent;
using engine::Animator;
using engine::GameObject;

namespace {

// Takes the machine's events by name, noting each with the game time it came at.
class MachineEvents : public engine::Component, public engine::AnimationEventReceiver {
 public:
  // Returns true for the three names it handles and false for others. "Hide" leaves no entry in
  // calls, it only acts on the object.
  bool OnAnimationEvent(const AnimationEvent& event) override {
    if (event.functionName == "CamShake") {
      calls.push_back("CamShake@" + Stamp());
      return true;
    }
    if (event.functionName == "SetLight") {
      calls.push_back("SetLight(" + std::to_string(event.intParameter) + ")@" + Stamp());
      return true;
    }
    if (event.functionName == "Hide") {
      // Deactivates the object from inside the animator's own event dispatch.
      GetGameObject().SetActive(false);
      return true;
    }
    return false;
  }
  std::string Stamp() const {
    char text[16];
    std::snprintf(text, sizeof text, "%.3f", engine::Time::time);
    return text;
  }
  std::vector<std::string> calls;
};

class Animators : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Resources::Register("Gacha/Machine", [] {
      GameObject& root = GameObject::Create("Machine", nullptr);
      root.AddComponent<MachineEvents>();
      auto& animator = root.AddComponent<Animator>();
      // Nothing marks this state as the entry; it is the first one added, and the tests expect a
      // new instance to be in it before any Play.
      animator.AddState("Idle", 1.0f, true);
      engine::AnimatorState& start = animator.AddState("Start", 2.0f);
      // Added before the 0.5 s event although it is due later, so events have to fire by time and
      // not by order of adding.
      start.AddEvent(1.4f, "CamShake");
      AnimationEvent light;
      light.time = 0.5f;
      light.functionName = "SetLight";
      light.intParameter = 2;
      start.AddEvent(light);
      start.next = "Idle";
      // Set on the template, so true is also the value that an instance gets back when it is shown
      // again.
      animator.SetBool("Open", true);
      return &root;
    });
  }
};

TEST_F(Animators, EventsFireAtTheirMomentsInGameTimeUnderTimeScale) {
  GameObject* machine = engine::Instantiate("Gacha/Machine");
  auto* animator = machine->GetComponent<Animator>();
  auto* events = machine->GetComponent<MachineEvents>();
  EXPECT_EQ(animator->CurrentState(), "Idle");
  engine::Time::timeScale = 1.8f;
  RunFrames(1);
  animator->Play("Start");
  // 0.5 s of the state is 0.5 / 1.8 = 0.278 s of real time: frame 17 (0.2833 s), not 16.
  RunFrames(16);
  EXPECT_TRUE(events->calls.empty());
  RunFrames(1);
  ASSERT_EQ(events->calls.size(), 1u);
  // rfind from position 0 is a starts-with test: the time stamp after the @ is left unchecked.
  EXPECT_EQ(events->calls[0].rfind("SetLight(2)@", 0), 0u);
  // 1.4 s of the state: 0.778 s real = frame 47 after the Play.
  RunFrames(29);
  // 46 frames at 1.8 make 1.38 s of state time, just short of 1.4; frame 47 makes 1.41.
  EXPECT_EQ(events->calls.size(), 1u);
  RunFrames(1);
  ASSERT_EQ(events->calls.size(), 2u);
  EXPECT_EQ(events->calls[1].rfind("CamShake@", 0), 0u);
  // The one-time state hands over to the one after it at its end.
  EXPECT_EQ(animator->CurrentState(), "Start");
  // 0.4 s real adds 0.72 s to the 1.41 s already played, which passes the 2 s length of the state.
  RunSeconds(0.4);
  EXPECT_EQ(animator->CurrentState(), "Idle");
}

TEST_F(Animators, SpeedMultipliesTimeAndAZeroSpeedHolds) {
  GameObject* machine = engine::Instantiate("Gacha/Machine");
  auto* animator = machine->GetComponent<Animator>();
  auto* events = machine->GetComponent<MachineEvents>();
  animator->Play("Start");
  animator->SetSpeed(0.0f);
  // Longer than the whole 2 s state, so any time leaking through would fire events.
  RunSeconds(3.0);
  EXPECT_TRUE(events->calls.empty());
  EXPECT_FLOAT_EQ(animator->StateTime(), 0.0f);
  animator->SetSpeed(4.0f);
  RunFrames(8);  // 8/60 * 4 = 0.533 s
  // Only the event at 0.5 s has been passed; the one at 1.4 s is still ahead.
  EXPECT_EQ(events->calls.size(), 1u);
  EXPECT_NEAR(animator->NormalizedTime(), 0.533f / 2.0f, 0.01f);
}

TEST_F(Animators, EventsWithoutReceiverWarnAndUnknownStatesChangeNothing) {
  GameObject& object = GameObject::Create("Banner");
  auto& animator = object.AddComponent<Animator>();
  animator.AddState("Show", 0.2f).AddEvent(0.1f, "Missing");
  animator.Play("Show");
  // An unknown name is logged and must not interrupt "Show", whose event is still expected below.
  animator.Play("Nope");
  EXPECT_TRUE(Logs().Contains("no state Nope"));
  EXPECT_EQ(animator.CurrentState(), "Show");
  RunSeconds(0.2);
  EXPECT_TRUE(Logs().Contains("Missing of state Show has no receiver"));
}

TEST_F(Animators, ReShownAnimatorStartsOverWithTemplateParametersAndEventsAgain) {
  GameObject* machine = engine::Instantiate("Gacha/Machine");
  auto* animator = machine->GetComponent<Animator>();
  auto* events = machine->GetComponent<MachineEvents>();
  EXPECT_TRUE(animator->GetBool("Open"));
  // These changes belong to the instance; hiding and showing it must undo them.
  animator->SetBool("Open", false);
  animator->SetInteger("Count", 3);
  animator->SetFloat("Blend", 0.5f);
  animator->SetTrigger("Go");
  EXPECT_EQ(animator->GetInteger("Count"), 3);
  EXPECT_FLOAT_EQ(animator->GetFloat("Blend"), 0.5f);
  EXPECT_TRUE(animator->GetTrigger("Go"));
  animator->ResetTrigger("Go");
  EXPECT_FALSE(animator->GetTrigger("Go"));

  animator->Play("Start");
  RunSeconds(0.6);
  EXPECT_EQ(events->calls.size(), 1u);
  // No frame runs between the two calls, so the reset has to come from the deactivation and
  // activation themselves. "Open" returns to the template's true, and "Count", which the template
  // never set, reads 0.
  machine->SetActive(false);
  machine->SetActive(true);
  EXPECT_EQ(animator->CurrentState(), "Idle");
  EXPECT_TRUE(animator->GetBool("Open"));
  EXPECT_EQ(animator->GetInteger("Count"), 0);
  animator->Play("Start");
  RunSeconds(0.6);
  // A second entry shows that the event fires anew on the second play.
  EXPECT_EQ(events->calls.size(), 2u);
}

TEST_F(Animators, AHandlerThatHidesTheObjectStopsTheRestOfTheFrame) {
  GameObject* machine = engine::Instantiate("Gacha/Machine");
  auto* animator = machine->GetComponent<Animator>();
  animator->AddState("Vanish", 1.0f).AddEvent(0.1f, "Hide").AddEvent(0.2f, "CamShake");
  animator->Play("Vanish");
  animator->SetSpeed(10.0f);  // both moments pass in one frame
  RunFrames(2);
  EXPECT_FALSE(machine->ActiveSelf());
  // "Hide" records nothing, so an empty list means that "CamShake" never arrived after the object
  // went inactive.
  EXPECT_TRUE(machine->GetComponent<MachineEvents>()->calls.empty());
}

}  // namespace
