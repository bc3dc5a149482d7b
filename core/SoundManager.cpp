/*
 * Plays sounds and music through one audio source, which Start looks up on the manager's own
 * object; until it is found, each playback call does nothing. The first manager to wake takes the
 * static slot and outlives scene changes.
 */
#include "core/SoundManager.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/StaticReset.h"

namespace qv {

namespace {
const bool kResetRegistered = engine::StaticReset::Register([] { SoundManager::Instance.Reset(); });
}  // namespace

void SoundManager::Awake() {
  (void)kResetRegistered;
  // A later manager removes its own object and returns before the assignment below, so the slot
  // keeps the first one and its playback goes on.
  if (Instance && Instance.Get() != this) {
    engine::Destroy(&GetGameObject());
    return;
  }
  Instance = this;
  engine::DontDestroyOnLoad(&GetGameObject());
}

void SoundManager::Start() { _AudioSource = GetComponent<engine::AudioSource>(); }

void SoundManager::PlaySound(const engine::AudioClip& clip) {
  if (_AudioSource) _AudioSource->PlayOneShot(clip);
}

void SoundManager::PlayMusic(const engine::AudioClip& clip, bool loop) {
  if (!_AudioSource) return;
  _AudioSource->SetClip(clip);
  _AudioSource->SetLoop(loop);
  _AudioSource->Play();
}

void SoundManager::Pause() {
  if (_AudioSource) _AudioSource->Pause();
}

void SoundManager::Resume() {
  if (_AudioSource) _AudioSource->UnPause();
}

void SoundManager::Stop() {
  if (_AudioSource) _AudioSource->Stop();
}

void SoundManager::ToggleMute() {
  if (_AudioSource) _AudioSource->SetMute(!_AudioSource->Mute());
}

}  // namespace qv
