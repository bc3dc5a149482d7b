#pragma once

#include <string_view>

#include "core/AutoDespawnType.h"
#include "core/MyClass.h"
#include "engine/routine/Routine.h"

namespace qv {

// Returns a pooled effect or label to its pool a set time after every enable, so a reused
// instance runs its full time again.
class AutoDespawn : public MyClass {
 public:
  static constexpr std::string_view kPoolName = "MainScenePool";
  static constexpr std::string_view kUIPoolName = "UIPool";

  AutoDespawnType _Type = AutoDespawnType::Pool;
  float _DespawnTime = 0.0f;
  bool _AutoRun = true;

  engine::Routine StartDespawn();

  void OnEnable() override;
};

}  // namespace qv
