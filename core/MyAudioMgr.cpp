/*
 * Registers the game's clips and plays them by name through one AudioSource. The template fills
 * the two clip arrays, Awake indexes them in a dictionary, and Start claims the static instance or
 * removes the duplicate object. PlaySound and PlayMusic look names up in that dictionary, so they
 * find nothing before Awake has run. Two pieces of state suppress repeats: _PlayingSoundList for
 * effects and _CurrentMusicClip for music.
 */
#include "core/MyAudioMgr.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/StaticReset.h"
#include "engine/storage/Prefs.h"

namespace qv {

namespace {

// The instance is static and would outlast a reset of the engine's statics, so it is cleared along
// with them.
const bool kResetRegistered = engine::StaticReset::Register([] { MyAudioMgr::instance.Reset(); });

constexpr float kEffectSeconds = 0.5f;
constexpr float kMusicSeconds = 90.0f;

bool SwitchedOff(std::string_view preference) { return engine::Prefs::GetInt(preference) == 1; }

void LogMissingClip(std::string_view name) {
  engine::Log::Warning("Do not Have Sound File : " + std::string(name));
}

}  // namespace

const std::vector<std::string>& MyAudioMgr::SFXClipNames() {
  // The battle's effects follow the menus'.
  static const std::vector<std::string> names = {
      "Alert_01",      "Err_01",      "Touch_01",   "Attack_01", "Attack_02",    "Damage_01",
      "Damage_02",     "Potal_01",    "GetCoin",    "GetItem",   "UseItem_01",   "MagicCast_01",
      "Jump_01",       "MobSkill_01", "BossDie_01", "Lightning", "Tada_01",      "BlackSmith_GetExp_01",
      "Equip_Item_01", "OpenUI_01",   "Fail_01",    "Arrow_01",  "Page_01",      "Gashi_01",
      "Victory",       "Level_Up",    "Fail_02",    "Dragon_01", "MagicArrow_01"};
  return names;
}

const std::vector<std::string>& MyAudioMgr::BGMClipNames() {
  static const std::vector<std::string> names = {"Town_01",     "Theme_01",      "Boss_01",      "Tower_01",
                                                 "GachaBGM_01", "BlackSmith_01", "Retro_Game_01"};
  return names;
}

void MyAudioMgr::RegisterTemplates() {
  for (const std::string& name : SFXClipNames()) engine::AudioClip::Register(name, kEffectSeconds);
  for (const std::string& name : BGMClipNames()) engine::AudioClip::Register(name, kMusicSeconds);
  engine::Resources::Register(std::string(kTemplatePath), [] {
    engine::GameObject& object = engine::GameObject::Create(std::string(kTemplatePath));
    object.AddComponent<engine::AudioSource>();
    auto& mgr = object.AddComponent<MyAudioMgr>();
    // A name without a registered clip is skipped here and shows up later, as a warning when it is
    // asked for.
    for (const std::string& name : SFXClipNames())
      if (auto clip = engine::AudioClip::Find(name)) mgr._SFXClipArray.push_back(*clip);
    for (const std::string& name : BGMClipNames())
      if (auto clip = engine::AudioClip::Find(name)) mgr._BGMClipArray.push_back(*clip);
    return &object;
  });
}

void MyAudioMgr::Awake() {
  (void)kResetRegistered;
  _MyAudioDictionary.clear();
  // Effects are indexed first, so if an effect and a music track share a name, the effect keeps
  // it.
  for (const auto* array : {&_SFXClipArray, &_BGMClipArray}) {
    for (const engine::AudioClip& clip : *array) {
      // A second clip of one name is a content fault; the first one keeps the name and the
      // clips after it still load.
      if (!_MyAudioDictionary.emplace(clip.name, clip).second)
        engine::Log::Error("MyAudioMgr: two clips are named \"" + clip.name + "\"; the first is kept");
    }
  }
}

void MyAudioMgr::Start() {
  // A later copy destroys its whole object and returns before it can take over the instance or be
  // kept across scenes.
  if (instance && instance.Get() != this) {
    engine::Destroy(&GetGameObject());
    return;
  }
  instance = this;
  _AudioSource = GetComponent<engine::AudioSource>();
  engine::DontDestroyOnLoad(&GetGameObject());
}

void MyAudioMgr::OnDisable() {
  // The guard routines end with the object; their names must not block those sounds for good.
  _PlayingSoundList.clear();
}

engine::AudioSource* MyAudioMgr::Player() {
  // Looked up again when empty, because a sound may be asked for before Start has set the
  // reference.
  if (!_AudioSource) _AudioSource = GetComponent<engine::AudioSource>();
  if (!_AudioSource) engine::Log::Error("MyAudioMgr: no AudioSource on " + Name());
  return _AudioSource.Get();
}

// Plays an effect unless the same name started less than kRetriggerSeconds ago. Ignored calls do
// not extend the guard: with requests at 0, 0.05 and 0.12 seconds, the first and third play.
// Different names never block each other.
void MyAudioMgr::PlaySound(std::string_view name) {
  if (SwitchedOff("SFX") || name.empty()) return;
  auto found = _MyAudioDictionary.find(name);
  if (found == _MyAudioDictionary.end()) {
    LogMissingClip(name);
    return;
  }
  if (std::find(_PlayingSoundList.begin(), _PlayingSoundList.end(), name) != _PlayingSoundList.end()) return;
  engine::AudioSource* player = Player();
  if (!player) return;
  player->PlayOneShot(found->second);
  // The guard is started only on an active object; on an inactive one the effect is still
  // requested, but repeats are not held back.
  if (GetGameObject().ActiveInHierarchy()) StartRoutine("GuardSound", GuardSound(std::string(name)));
}

// Takes the name by value because the routine lives on after the caller's string_view may have
// gone.
engine::Routine MyAudioMgr::GuardSound(std::string name) {
  _PlayingSoundList.push_back(name);
  // Real time, so a paused or slowed game keeps the same 0.1 s guard.
  co_await engine::WaitSecondsRealtime(kRetriggerSeconds);
  // Searched for afresh, since the list can change during the wait and an earlier iterator could
  // be invalid.
  auto it = std::find(_PlayingSoundList.begin(), _PlayingSoundList.end(), name);
  if (it != _PlayingSoundList.end()) _PlayingSoundList.erase(it);
}

void MyAudioMgr::PlayMusic(std::string_view name) {
  // Asking for the current track again does not restart it. With music switched off the name is
  // not recorded either, so the same request works once the preference is back on.
  if (SwitchedOff("BGM") || name == _CurrentMusicClip) return;
  auto found = _MyAudioDictionary.find(name);
  if (found == _MyAudioDictionary.end()) {
    LogMissingClip(name);
    return;
  }
  engine::AudioSource* player = Player();
  if (!player) return;
  // Recorded only after the clip and the player were found; otherwise a failed request would block
  // later attempts at the same name.
  _CurrentMusicClip = std::string(name);
  player->SetClip(found->second);
  player->SetLoop(true);
  player->SetVolume(1.0f);
  player->Play();
}

void MyAudioMgr::SetMusicStop() {
  if (engine::AudioSource* player = Player()) player->Stop();
  // Replaces the track's name so that the same track can be started again; if it stayed, PlayMusic
  // would take it as still playing and return.
  _CurrentMusicClip = std::string(kStopMusic);
}

}  // namespace qv
