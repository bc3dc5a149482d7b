#pragma once

#include <string>
#include <vector>

#include "core/MyClass.h"
#include "engine/object/Ref.h"

namespace engine {
class Animator;
}  // namespace engine

namespace qv {

// A weapon model's swing: one of its attack states, drawn anew each time the mount shows it.
class PlayerWeaponAni : public MyClass {
 public:
  std::vector<std::string> _AniList;
  engine::Ref<engine::Animator> _AniMator;

  void Awake() override;
  // The unit swings by switching the weapon mount off and on again.
  void OnEnable() override { StartAttackAni(); }
  void StartAttackAni();

 private:
  bool warned_ = false;
};

}  // namespace qv
