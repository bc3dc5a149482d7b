/*
 * Models playback as flags and start times on the unscaled clock. Nothing marks the end of a
 * sound: whether it still plays, and how far it is, is computed on each query. Starts are reported
 * through Audio::Record, and enabling or disabling the source adds it to or removes it from
 * Audio's list.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/log/Log.h"
#include "engine/object/Math.h"
#include "engine/time/Time.h"

namespace engine {

// A new setting must be added to this list, or copies fall back to its default.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip_(other.clip_),
      loop_(other.loop_),
      volume_(other.volume_),
      mute_(other.mute_),
      playOnAwake_(other.playOnAwake_) {}

double AudioSource::Now() { return static_cast<double>(Time::unscaledTime); }

void AudioSource::SetClip(std::optional<AudioClip> clip) {
  // A new clip takes the player's place; what played of the old one ends.
  playing_ = false;
  paused_ = false;
  // One-shots are left sounding; only the clip's own playback ends.
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) { volume_ = Mathf::Clamp01(volume); }

void AudioSource::Play() {
  if (!clip_) return;
  if (!IsActiveAndEnabled()) {
    Log::Warning("AudioSource " + Name() + ": cannot play while switched off");
    return;
  }
  playing_ = true;
  paused_ = false;
  startedAt_ = Now();
  Audio::Record(*this, clip_->name, volume_, loop_, false);
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  oneShots_.clear();
}

void AudioSource::Pause() {
  // IsPlaying stays true during a pause, so the second test keeps a repeated Pause from moving
  // pausedAt_.
  if (!IsPlaying() || paused_) return;
  paused_ = true;
  pausedAt_ = Now();
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  // Shifts the start by the length of the pause: started at 10, paused at 12, resumed at 15, it
  // becomes 13 and playback goes on at second 2.
  startedAt_ += Now() - pausedAt_;
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
  if (!IsActiveAndEnabled()) {
    Log::Warning("AudioSource " + Name() + ": cannot play while switched off");
    return;
  }
  DropFinishedOneShots();
  // Fixed at the start, so a later SetVolume does not change the stored one-shot.
  float volume = Mathf::Clamp01(volume_ * volumeScale);
  oneShots_.push_back(OneShot{clip, volume, Now()});
  Audio::Record(*this, clip.name, volume, false, true);
}

bool AudioSource::IsPlaying() const {
  if (!playing_ || !clip_) return false;
  // The clock runs on during a pause, so without this a paused clip would run out.
  if (loop_ || paused_) return true;
  return Now() - startedAt_ < static_cast<double>(clip_->length);
}

float AudioSource::PlaybackTime() const {
  if (!playing_ || !clip_) return 0.0f;
  double at = (paused_ ? pausedAt_ : Now()) - startedAt_;
  // Keeps the division below away from zero for a clip without length.
  double length = std::max(static_cast<double>(clip_->length), 1e-6);
  // A loop of 4 seconds after 10 seconds: floor(2.5) is 2, so it stands at second 2.
  if (loop_) at = at - std::floor(at / length) * length;
  return static_cast<float>(std::min(at, length));
}

std::vector<AudioClip> AudioSource::OneShots() const {
  DropFinishedOneShots();
  std::vector<AudioClip> out;
  for (const OneShot& shot : oneShots_) out.push_back(shot.clip);
  return out;
}

// Const queries can prune because oneShots_ is mutable.
void AudioSource::DropFinishedOneShots() const {
  double now = Now();
  oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                 [&](const OneShot& s) {
                                   return now - s.startedAt >= static_cast<double>(s.clip.length);
                                 }),
                  oneShots_.end());
}

void AudioSource::OnEnable() {
  Audio::Add(*this);
  if (playOnAwake_) Play();
}

void AudioSource::OnDisable() {
  Stop();
  Audio::Remove(*this);
}

}  // namespace engine
