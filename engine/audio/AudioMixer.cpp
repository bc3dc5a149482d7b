/*
 * Stores the mixer's snapshots and its running transition in the per-engine AudioState. A
 * transition is just a target name, a start time and a length, so no timer runs and progress is
 * worked out from the unscaled clock when asked. Without an engine, changes are dropped and
 * queries give empty results or a finished transition.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>

#include "engine/audio/AudioState.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {

void AudioMixer::RegisterSnapshot(std::string name) {
  AudioState* state = AudioState::Get();
  if (!state || HasSnapshot(name)) return;
  // Copied here because the next line moves the name away.
  if (state->snapshots.empty()) state->snapshot = name;
  state->snapshots.push_back(std::move(name));
}

bool AudioMixer::HasSnapshot(std::string_view name) {
  AudioState* state = AudioState::Get();
  return state && std::find(state->snapshots.begin(), state->snapshots.end(), name) != state->snapshots.end();
}

void AudioMixer::TransitionTo(std::string_view name, float seconds) {
  AudioState* state = AudioState::Get();
  if (!state) return;
  if (!HasSnapshot(name)) {
    Log::Warning("AudioMixer: no snapshot " + std::string(name));
    return;
  }
  state->snapshot = std::string(name);
  state->transitionStart = static_cast<double>(Time::unscaledTime);
  // A negative length becomes 0, which TransitionProgress takes as finished instead of dividing by
  // it.
  state->transitionSeconds = std::max(seconds, 0.0f);
}

std::string AudioMixer::CurrentSnapshot() {
  AudioState* state = AudioState::Get();
  return state ? state->snapshot : std::string();
}

float AudioMixer::TransitionProgress() {
  AudioState* state = AudioState::Get();
  if (!state || state->transitionSeconds <= 0.0f) return 1.0f;
  // Started at 10 with a length of 2, the clock at 10.5 gives 0.25.
  double done = (static_cast<double>(Time::unscaledTime) - state->transitionStart) /
                static_cast<double>(state->transitionSeconds);
  return static_cast<float>(std::clamp(done, 0.0, 1.0));
}

std::vector<std::string> AudioMixer::Snapshots() {
  AudioState* state = AudioState::Get();
  return state ? state->snapshots : std::vector<std::string>{};
}

}  // namespace engine
