/*
 * Plays a randomly picked attack state each time the weapon object is enabled, using the animator
 * found in Awake.
 */
#include "combat/PlayerWeaponAni.h"

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/render/Animator.h"

namespace qv {

void PlayerWeaponAni::Awake() { _AniMator = GetComponent<engine::Animator>(); }

void PlayerWeaponAni::StartAttackAni() {
  engine::Animator* animator = _AniMator.Get();
  if (!animator || _AniList.empty()) {
    // Each swing comes through here again, so the flag limits the log to one line per component.
    if (!warned_)
      engine::Log::Warning("PlayerWeaponAni: " + _gameObject().Name() + " has no animator or attack states");
    warned_ = true;
    return;
  }
  animator->SetEnabled(true);
  animator->Play(
      _AniList[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(_AniList.size())))]);
}

}  // namespace qv
