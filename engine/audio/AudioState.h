#pragma once

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Ref.h"

namespace engine {

// Per-engine audio state: the clip catalogue, the live sources, what started, the mixer.
struct AudioState {
  std::vector<AudioClip> clips;
  std::vector<Ref<AudioSource>> sources;
  std::vector<PlayedSound> history;
  std::vector<std::string> snapshots;
  std::string snapshot;
  double transitionStart = 0.0;
  float transitionSeconds = 0.0f;

  // Null without a running engine.
  static AudioState* Get();
};

}  // namespace engine
