#pragma once

#include "engine/object/Math.h"

namespace qv {

// One move or jump of a boss.
struct MyActionData {
  float _Height = 0.0f;
  float _Time = 0.0f;
  engine::Vector3 _Position{};
};

}  // namespace qv
