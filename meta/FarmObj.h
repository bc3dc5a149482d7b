#pragma once

#include <vector>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "meta/MyFarmObjData.h"

namespace qv {

// One field of the farm: its look for each farm level (level 1 first), or the bare ground.
class FarmObj : public MyClass {
 public:
  engine::Ref<engine::GameObject> _FarmObj;
  std::vector<MyFarmObjData> _MyFarmObjData;
  engine::Ref<engine::GameObject> _NoFarmObj;

  // Level 0 shows the level-1 look; a level past the list shows the last one.
  void ShowFarm(int Lv, int PlantCount);
  void ShowNoFarm();
};

}  // namespace qv
