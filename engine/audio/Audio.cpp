/*
 * Keeps the sound catalogue, the list of sources and the history of starts, and answers questions
 * about them. The data lives in the AudioState service of the current engine; without an engine,
 * queries return empty results and changes do nothing. Sources are held by reference and can die
 * while listed, so readers test each one. The query functions return copies, so callers may keep
 * them.
 */
#include "engine/audio/Audio.h"

#include <algorithm>

#include "engine/audio/AudioState.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/scene/Engine.h"

namespace engine {

AudioState* AudioState::Get() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? &engine->Service<AudioState>() : nullptr;
}

// ---- catalogue ----

void AudioClip::Register(std::string name, float lengthSeconds) {
  AudioState* state = AudioState::Get();
  if (!state) return;
  Resources::RegisterName(AssetKind::Sound, name);
  // A name occurs once in the list: registering it again just replaces the length.
  for (AudioClip& clip : state->clips) {
    if (clip.name == name) {
      clip.length = lengthSeconds;
      return;
    }
  }
  state->clips.push_back(AudioClip{std::move(name), lengthSeconds});
}

std::optional<AudioClip> AudioClip::Find(std::string_view name) {
  AudioState* state = AudioState::Get();
  if (!state) return std::nullopt;
  for (const AudioClip& clip : state->clips)
    if (clip.name == name) return clip;
  return std::nullopt;
}

std::vector<AudioClip> AudioClip::All() {
  AudioState* state = AudioState::Get();
  return state ? state->clips : std::vector<AudioClip>{};
}

// ---- what plays ----

std::vector<PlayingSound> Audio::Playing() {
  std::vector<PlayingSound> out;
  AudioState* state = AudioState::Get();
  if (!state) return out;
  for (const Ref<AudioSource>& ref : state->sources) {
    AudioSource* source = ref.Get();
    if (!source || !source->IsActiveAndEnabled()) continue;
    const std::string& name = source->Name();
    // A paused source is left out here, but its one-shots are still listed below.
    if (source->IsPlaying() && !source->IsPaused())
      out.push_back(PlayingSound{name, source->Clip()->name, source->Volume(), source->Loop(), false});
    // Dropped before the listing, so one-shots that have ended do not appear.
    source->DropFinishedOneShots();
    for (const AudioSource::OneShot& shot : source->oneShots_)
      out.push_back(PlayingSound{name, shot.clip.name, shot.volume, false, true});
  }
  return out;
}

std::vector<PlayedSound> Audio::History() {
  AudioState* state = AudioState::Get();
  return state ? state->history : std::vector<PlayedSound>{};
}

// Counts starts in the history, so sounds that have ended count too.
int Audio::StartCount(const std::string& clip) {
  AudioState* state = AudioState::Get();
  if (!state) return 0;
  return static_cast<int>(std::count_if(state->history.begin(), state->history.end(),
                                        [&](const PlayedSound& s) { return s.clip == clip; }));
}

// Takes the first looping sound in source order, whatever its clip; one-shots are listed with loop
// false and cannot match.
std::string Audio::CurrentMusic() {
  for (const PlayingSound& sound : Playing())
    if (sound.loop) return sound.clip;
  return "";
}

void Audio::Record(const AudioSource& source, const std::string& clip, float volume, bool loop,
                   bool oneShot) {
  AudioState* state = AudioState::Get();
  if (!state) return;
  Engine* engine = Engine::CurrentOrNull();
  state->history.push_back(
      PlayedSound{source.Name(), clip, volume, loop, oneShot, engine ? engine->FrameIndex() : 0});
}

// Adding a listed source again changes nothing. For a new one the dead references are swept out
// first, which keeps the list from filling up with destroyed sources.
void Audio::Add(AudioSource& source) {
  AudioState* state = AudioState::Get();
  if (!state) return;
  for (const Ref<AudioSource>& ref : state->sources)
    if (ref.Get() == &source) return;
  state->sources.erase(std::remove_if(state->sources.begin(), state->sources.end(),
                                      [](const Ref<AudioSource>& r) { return !r.IsAlive(); }),
                       state->sources.end());
  state->sources.emplace_back(&source);
}

// Sweeps out dead references along with the given source.
void Audio::Remove(AudioSource& source) {
  AudioState* state = AudioState::Get();
  if (!state) return;
  state->sources.erase(
      std::remove_if(state->sources.begin(), state->sources.end(),
                     [&](const Ref<AudioSource>& r) { return !r.IsAlive() || r.Get() == &source; }),
      state->sources.end());
}

}  // namespace engine
