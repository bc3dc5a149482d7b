#pragma once

#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Component.h"

namespace qv {

// A plain sound player with named clip slots; one instance survives scene changes. The game's
// sounds go through MyAudioMgr.
class SoundManager : public engine::Component {
 public:
  static inline engine::Ref<SoundManager> Instance;

  std::optional<engine::AudioClip> levelUpClip;
  std::optional<engine::AudioClip> coinSoundClip;
  std::optional<engine::AudioClip> mainBgmClip;
  engine::Ref<engine::AudioSource> _AudioSource;

  void PlaySound(const engine::AudioClip& clip);
  void PlayMusic(const engine::AudioClip& clip, bool loop);
  void Pause();
  void Resume();
  void Stop();
  void ToggleMute();

  void Awake() override;
  void Start() override;
};

}  // namespace qv
