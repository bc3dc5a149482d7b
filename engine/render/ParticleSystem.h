#pragma once

#include <cstdint>

#include "engine/object/Component.h"

namespace engine {

// An effect's emitter as state: playing or stopped, its time and its random seed. With play on
// awake it starts whenever its object is switched on; a one-shot system stops by itself after
// its duration. The seed decides the particles' pattern: one seed, one pattern.
class ParticleSystem final : public Component {
 public:
  ParticleSystem() = default;
  // A copy (Instantiate of a live object) takes the settings and the seed, not the playing.
  ParticleSystem(const ParticleSystem& other);

  void Play();
  void Stop();
  bool IsPlaying() const { return playing_; }
  // Game seconds since the last Play.
  float PlayTime() const { return time_; }
  int PlayCount() const { return playCount_; }

  std::uint32_t RandomSeed() const { return randomSeed_; }
  // Setting a seed turns the automatic seed off; changing it while playing is refused (as it
  // would jump the pattern) with a warning.
  void SetRandomSeed(std::uint32_t seed);
  bool UseAutoRandomSeed() const { return autoSeed_; }
  void SetUseAutoRandomSeed(bool automatic) { autoSeed_ = automatic; }

  float Duration() const { return duration_; }
  void SetDuration(float seconds) { duration_ = seconds; }
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  std::uint32_t randomSeed_ = 0;
  bool autoSeed_ = true;
  float duration_ = 1.0f;
  bool loop_ = false;
  bool playOnAwake_ = true;
  bool playing_ = false;
  float time_ = 0.0f;
  int playCount_ = 0;
};

}  // namespace engine
