/*
 * Plays named states against game time and hands their timed events to the object's components.
 * Update passes the scaled frame time to Advance, which fires the events it crosses through
 * FireEvents, then wraps a loop or moves on to the next state. Handlers run in the middle of that
 * walk and may call Play or switch the animator off, so Play raises playSerial_ and the walk stops
 * once it sees a new value.
 */
#include "engine/render/Animator.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/AnimationEventReceiver.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
// Stands in for the length of a looping state of zero length, which would otherwise never use up
// the frame's time in Advance.
constexpr float kShortestLoop = 1e-4f;
constexpr int kLongestChain = 8;

template <class Map, class Value>
void Put(Map& map, std::string_view name, Value value) {
  auto it = map.find(name);
  if (it == map.end()) {
    map.emplace(std::string(name), value);
  } else {
    it->second = value;
  }
}

template <class Map>
auto Read(const Map& map, std::string_view name) -> typename Map::mapped_type {
  // The lookup does not insert: an unset name answers the type's zero value and leaves the map as
  // it was.
  auto it = map.find(name);
  return it == map.end() ? typename Map::mapped_type{} : it->second;
}
}  // namespace

AnimatorState& AnimatorState::AddEvent(float time, std::string functionName) {
  AnimationEvent event;
  event.time = time;
  event.functionName = std::move(functionName);
  return AddEvent(std::move(event));
}

AnimatorState& AnimatorState::AddEvent(AnimationEvent event) {
  // Keeps events sorted by time, the order FireEvents runs them in; events at equal times stay in
  // the order they were added.
  auto at = std::upper_bound(events.begin(), events.end(), event.time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  events.insert(at, std::move(event));
  return *this;
}

AnimatorState& Animator::AddState(std::string name, float length, bool loop) {
  // A known name is updated in place and keeps its events, its next state and its position. The
  // returned reference, here or below, holds only until another state is added, as the vector may
  // move.
  for (AnimatorState& state : states_) {
    if (state.name == name) {
      state.length = length;
      state.loop = loop;
      return state;
    }
  }
  AnimatorState state;
  state.name = std::move(name);
  state.length = length;
  state.loop = loop;
  states_.push_back(std::move(state));
  return states_.back();
}

bool Animator::HasState(std::string_view name) const { return FindState(name) != nullptr; }

const std::string& Animator::DefaultState() const {
  static const std::string kNone;
  if (!defaultState_.empty()) return defaultState_;
  return states_.empty() ? kNone : states_.front().name;
}

const AnimatorState* Animator::FindState(std::string_view name) const {
  for (const AnimatorState& state : states_)
    if (state.name == name) return &state;
  return nullptr;
}

void Animator::Play(std::string_view name, float normalizedTime) {
  const AnimatorState* state = FindState(name);
  if (!state) {
    Log::Warning("Animator " + Name() + ": no state " + std::string(name));
    return;
  }
  current_ = state->name;
  // Play itself fires nothing: events before the start point are skipped, and one exactly on it
  // waits for the next Advance. Half of a 2 second state starts at 1 second.
  stateTime_ = Mathf::Clamp01(normalizedTime) * state->length;
  loops_ = 0.0f;
  ended_ = false;
  // Raised even when the same state is restarted, which a comparison of names would miss.
  ++playSerial_;
}

float Animator::NormalizedTime() const {
  const AnimatorState* state = FindState(current_);
  // A state without length reads 0 until it has ended, then 1. Otherwise two finished loops and
  // 0.25 s into a 0.5 s state give 2.5.
  if (!state || state->length <= 0.0f) return ended_ ? 1.0f : 0.0f;
  return loops_ + stateTime_ / state->length;
}

void Animator::SetBool(std::string_view name, bool value) { Put(parameters_.bools, name, value); }
bool Animator::GetBool(std::string_view name) const { return Read(parameters_.bools, name); }
void Animator::SetInteger(std::string_view name, int value) { Put(parameters_.ints, name, value); }
int Animator::GetInteger(std::string_view name) const { return Read(parameters_.ints, name); }
void Animator::SetFloat(std::string_view name, float value) { Put(parameters_.floats, name, value); }
float Animator::GetFloat(std::string_view name) const { return Read(parameters_.floats, name); }
void Animator::SetTrigger(std::string_view name) { Put(parameters_.triggers, name, true); }
void Animator::ResetTrigger(std::string_view name) { Put(parameters_.triggers, name, false); }
bool Animator::GetTrigger(std::string_view name) const { return Read(parameters_.triggers, name); }

void Animator::Awake() {
  // The parameters as they stand at the first Awake become the set OnEnable restores; the flag
  // keeps a later call from capturing values changed in play.
  if (templateCaptured_) return;
  templateParameters_ = parameters_;
  templateCaptured_ = true;
}

void Animator::OnEnable() {
  // Shown again: start over as the template made it.
  parameters_ = templateParameters_;
  // Left empty when there is no state yet, which is how Update knows it still has to start the
  // default.
  current_.clear();
  stateTime_ = 0.0f;
  loops_ = 0.0f;
  ended_ = false;
  if (!DefaultState().empty()) Play(DefaultState());
}

void Animator::Update() {
  // States added after waking (an animator made in code): the default starts now.
  if (current_.empty() && !DefaultState().empty()) Play(DefaultState());
  Advance(Time::deltaTime * speed_, 0);
}

bool Animator::FireEvents(const AnimatorState& state, float from, float to, bool includeEnd) {
  unsigned serial = playSerial_;
  // Copies: a handler may add states or events.
  std::vector<AnimationEvent> events = state.events;
  for (const AnimationEvent& event : events) {
    // The end is left out so that an event exactly on a frame boundary fires once, in the next
    // step. A one-time state has no next step, so its last moment is included.
    bool inside = event.time >= from && (event.time < to || (includeEnd && event.time <= to));
    if (!inside) continue;
    // A handler that asks for StateTime sees the moment of its event, not the end of the frame.
    stateTime_ = std::min(event.time, state.length);
    bool handled = false;
    for (Component* component : GetGameObject().AllComponents()) {
      auto* receiver = dynamic_cast<AnimationEventReceiver*>(component);
      if (!receiver || component->IsDestroyed()) continue;
      if (receiver->OnAnimationEvent(event)) handled = true;
      // Checked after each handler: the remaining receivers and events are dropped, and Advance
      // returns without writing over the time a new Play has set.
      if (IsDestroyed() || !IsActiveAndEnabled() || playSerial_ != serial) return false;
    }
    if (!handled)
      Log::Warning("Animator " + Name() + ": animation event " + event.functionName + " of state " +
                   state.name + " has no receiver");
  }
  return true;
}

void Animator::Advance(float seconds, int chained) {
  if (seconds <= 0.0f || ended_ || current_.empty()) return;
  const AnimatorState* found = FindState(current_);
  if (!found) return;
  // The state list may grow in a handler; work on a copy of this state.
  AnimatorState state = *found;
  unsigned serial = playSerial_;
  float from = stateTime_;
  float to = from + seconds;
  if (state.loop) {
    float length = std::max(state.length, kShortestLoop);
    // At 0.9 s of a 1 s loop, a step of 0.3 s fires the events from 0.9 up to 1, then those from 0
    // up to 0.2.
    while (to >= length) {
      if (!FireEvents(state, from, length, false)) return;
      to -= length;
      from = 0.0f;
      loops_ += 1.0f;
    }
    if (!FireEvents(state, from, to, false)) return;
    stateTime_ = to;
    return;
  }
  if (to < state.length) {
    if (!FireEvents(state, from, to, false)) return;
    stateTime_ = to;
    return;
  }
  if (!FireEvents(state, from, state.length, true)) return;
  stateTime_ = state.length;
  ended_ = true;
  // A chain of one-time states moves on at most a few steps per frame (zero-length states).
  if (!state.next.empty() && playSerial_ == serial && FindState(state.next)) {
    // Time past the end carries over: 0.3 s from 0.4 s of a 0.5 s state leaves 0.2 s for the next
    // one.
    float rest = to - state.length;
    Play(state.next);
    // Without the cap, zero-length states that follow each other in a ring would recurse forever.
    // At the cap the next state is started but the rest of the time is dropped.
    if (chained < kLongestChain) Advance(rest, chained + 1);
  }
}

}  // namespace engine
