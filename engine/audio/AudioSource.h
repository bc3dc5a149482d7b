#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"

namespace engine {

// An object's audio player: its own clip (music: looping, volume, play, pause, stop) and
// one-shots that play over it and over each other to their ends. Sound runs in real time,
// whatever the time scale. Switching the object or the source off stops everything; a source
// that is off plays nothing (with a warning).
class AudioSource final : public Component {
 public:
  AudioSource() = default;
  // A copy (Instantiate of a live object) takes the settings, not what plays.
  AudioSource(const AudioSource& other);

  const std::optional<AudioClip>& Clip() const { return clip_; }
  void SetClip(std::optional<AudioClip> clip);
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  float Volume() const { return volume_; }
  void SetVolume(float volume);
  bool Mute() const { return mute_; }
  void SetMute(bool mute) { mute_ = mute; }
  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

  // Starts the clip from the beginning (replacing what the clip played before); without a clip
  // nothing plays.
  void Play();
  // Stops the clip and every one-shot.
  void Stop();
  void Pause();
  void UnPause();
  // Plays a clip once over whatever plays, at volume times volumeScale.
  void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);

  // The clip plays (a one-time clip until its length has passed).
  bool IsPlaying() const;
  bool IsPaused() const { return paused_; }
  // Seconds into the clip.
  float PlaybackTime() const;
  // One-shots still sounding.
  std::vector<AudioClip> OneShots() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Audio;
  struct OneShot {
    AudioClip clip;
    float volume = 1.0f;
    double startedAt = 0.0;
  };
  static double Now();
  void DropFinishedOneShots() const;

  std::optional<AudioClip> clip_;
  bool loop_ = false;
  float volume_ = 1.0f;
  bool mute_ = false;
  bool playOnAwake_ = false;
  bool playing_ = false;
  bool paused_ = false;
  double startedAt_ = 0.0;
  double pausedAt_ = 0.0;
  mutable std::vector<OneShot> oneShots_;
};

}  // namespace engine
