#pragma once

#include "core/MyClass.h"
#include "engine/random/Random.h"

namespace qv {

// Scatters a floating number each time it shows, so numbers of one target do not stack.
class DamageRandomPos : public MyClass {
 public:
  void OnEnable() override {
    const float x = engine::Random::Range(-50.0f, 50.0f);
    const float y = engine::Random::Range(-30.0f, 30.0f);
    const float s = engine::Random::Range(1.0f, 1.3f);
    _transform().SetLocalPosition({x, y, 0.0f});
    _transform().SetLocalScale({s, s, s});
  }
};

}  // namespace qv
