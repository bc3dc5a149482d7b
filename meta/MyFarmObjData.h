#pragma once

#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace qv {

// The look of one field at one farm level: the level's object and its plants in order.
class MyFarmObjData {
 public:
  engine::Ref<engine::GameObject> _LevelObj;
  std::vector<engine::Ref<engine::GameObject>> _PlantObj;
};

}  // namespace qv
