#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Component.h"
#include "engine/routine/Routine.h"

namespace qv {

// The game's one audio manager: effects and music by clip name, switched off by the player
// preferences "SFX" and "BGM" (1 means off), and a 0.1 s guard so a burst of identical effects
// plays one sound. The first manager to reach its first frame survives scene changes; later
// copies (scenes that bring their own) remove themselves.
class MyAudioMgr : public engine::Component {
 public:
  static constexpr std::string_view kTemplatePath = "MyAudioMgr";
  static constexpr std::string_view kStopMusic = "Stop";
  static constexpr float kRetriggerSeconds = 0.1f;

  // The live manager; empty until a manager's first frame.
  static inline engine::Ref<MyAudioMgr> instance;

  // "" at start, "Stop" after SetMusicStop.
  std::string _CurrentMusicClip;
  std::vector<engine::AudioClip> _SFXClipArray;
  std::vector<engine::AudioClip> _BGMClipArray;
  engine::Ref<engine::AudioSource> _AudioSource;
  // Effects and music share one namespace.
  std::map<std::string, engine::AudioClip, std::less<>> _MyAudioDictionary;
  // Effects started within the last 0.1 s.
  std::vector<std::string> _PlayingSoundList;

  void PlaySound(std::string_view name);
  void PlayMusic(std::string_view name);
  void SetMusicStop();

  // Runs its Start before the scene components that ask for music in their first frame.
  int ExecutionOrder() const override { return -90; }
  void Awake() override;
  void Start() override;
  void OnDisable() override;

  // The clip catalogue of the game's sounds and the template "MyAudioMgr" (an object with its
  // audio player and both clip arrays filled).
  static void RegisterTemplates();
  static const std::vector<std::string>& SFXClipNames();
  static const std::vector<std::string>& BGMClipNames();

 private:
  engine::AudioSource* Player();
  engine::Routine GuardSound(std::string name);
};

}  // namespace qv
