#pragma once

#include <vector>

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"

namespace qv {

// The delivery boss map's hero spots ("HeroMaker" and its children): places the mission's heroes.
class HeroMaker : public MyClass {
 public:
  std::vector<engine::Ref<engine::Transform>> _MakePosition;

  void Awake() override;
  // The mission's heroes on distinct spots, the first one the leader; then this spawner switches
  // itself off (the Gashi gimmick reads the same spots afterwards).
  void MakeHero();
  // Count different spots in draw order, at most as many as there are.
  std::vector<engine::Transform*> GetRandomPosition(int Count);
  // The roster's other living characters fight beside the own one.
  void MakeMyTeam();
};

}  // namespace qv
