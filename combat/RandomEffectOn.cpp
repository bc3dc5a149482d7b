/*
 * Switches each child off and on again in turn, with a random pause after each one.
 */
#include "combat/RandomEffectOn.h"

#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/random/Random.h"

namespace qv {

engine::Routine RandomEffectOn::RandomON() {
  // Refs are collected first because children may be destroyed during the waits; a dead one is
  // skipped.
  std::vector<engine::Ref<engine::GameObject>> children;
  for (engine::Transform* child : _transform().Children()) children.emplace_back(&child->GetGameObject());
  for (const auto& child : children) {
    if (child) {
      child->SetActive(false);
      child->SetActive(true);
    }
    co_await engine::WaitSeconds(engine::Random::Range(0.01f, 0.5f));
  }
}

}  // namespace qv
