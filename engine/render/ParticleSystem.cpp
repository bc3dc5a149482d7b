/*
 * Tracks playback as a flag and a clock: Play restarts the clock, Update advances it and ends a
 * one-shot system once its duration is reached.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"

namespace engine {

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other),
      randomSeed_(other.randomSeed_),
      autoSeed_(other.autoSeed_),
      duration_(other.duration_),
      loop_(other.loop_),
      playOnAwake_(other.playOnAwake_) {}

void ParticleSystem::Play() {
  // Each Play draws a new seed, even one made while already playing. The field is written directly
  // because SetRandomSeed would refuse then and would turn the automatic seed off.
  if (autoSeed_) randomSeed_ = Random::Generator().NextUInt();
  playing_ = true;
  time_ = 0.0f;
  ++playCount_;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::SetRandomSeed(std::uint32_t seed) {
  if (playing_) {
    Log::Warning("ParticleSystem " + Name() + ": the seed cannot change while it plays");
    return;
  }
  randomSeed_ = seed;
  autoSeed_ = false;
}

void ParticleSystem::OnEnable() {
  if (playOnAwake_) Play();
}

void ParticleSystem::OnDisable() { playing_ = false; }

void ParticleSystem::Update() {
  if (!playing_) return;
  time_ += Time::deltaTime;
  if (!loop_ && time_ >= duration_) playing_ = false;
}

}  // namespace engine
