#pragma once

#include <string>

#include "core/MyClass.h"

namespace qv {

// Spawns an effect where the first finger touches down.
class instantiate : public MyClass {
 public:
  static constexpr float kDepth = 12.48309f;

  // The template made at the touch.
  std::string SpawnedParticle;

  void Update() override;
};

}  // namespace qv
