#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Component.h"
#include "engine/render/AnimationEvent.h"

namespace engine {

// A state of an animator: its length in seconds, whether it loops, the state that follows a
// one-time state when it ends (none: it holds its last moment), and its events.
struct AnimatorState {
  std::string name;
  float length = 1.0f;
  bool loop = false;
  std::string next;
  std::vector<AnimationEvent> events;

  AnimatorState& AddEvent(float time, std::string functionName);
  AnimatorState& AddEvent(AnimationEvent event);
};

// Plays named states over game time (Time::deltaTime times its speed) and calls their events at
// their moments, in time order, on the components of its object. Templates register the states;
// the first one is the default. Switched on again (object or component), it starts over from the
// default state with the parameters as the template set them.
class Animator final : public Component {
 public:
  // Late in the frame, so states set in Update advance in the same frame.
  int ExecutionOrder() const override { return 10000; }

  // ---- template ----
  AnimatorState& AddState(std::string name, float length, bool loop = false);
  bool HasState(std::string_view name) const;
  void SetDefaultState(std::string name) { defaultState_ = std::move(name); }
  const std::string& DefaultState() const;

  // ---- playing ----
  // Starts a state from normalizedTime (0..1) of its length; an unknown state logs a warning
  // and changes nothing.
  void Play(std::string_view state, float normalizedTime = 0.0f);
  const std::string& CurrentState() const { return current_; }
  bool IsInState(std::string_view state) const { return current_ == state; }
  // Seconds into the current state.
  float StateTime() const { return stateTime_; }
  // Played part of the current state (grows past 1 as a looping state repeats).
  float NormalizedTime() const;
  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }

  // ---- parameters (a name never set reads false, 0 or 0.0) ----
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetTrigger(std::string_view name) const;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  struct Parameters {
    std::map<std::string, bool, std::less<>> bools;
    std::map<std::string, int, std::less<>> ints;
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, bool, std::less<>> triggers;
  };
  const AnimatorState* FindState(std::string_view name) const;
  // Fires the events of the state with from <= time < to (to inclusive at the end of a
  // one-time state); false when a handler switched the state or the animator off.
  bool FireEvents(const AnimatorState& state, float from, float to, bool includeEnd);
  void Advance(float seconds, int chained);

  std::vector<AnimatorState> states_;
  std::string defaultState_;
  Parameters templateParameters_;
  bool templateCaptured_ = false;
  Parameters parameters_;
  std::string current_;
  float stateTime_ = 0.0f;
  float loops_ = 0.0f;
  bool ended_ = false;
  float speed_ = 1.0f;
  unsigned playSerial_ = 0;  // changes whenever a state starts
};

}  // namespace engine
