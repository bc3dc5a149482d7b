#pragma once

#include <string>

#include "combat/BulletData.h"
#include "engine/object/Math.h"

namespace qv {

// One stage bullet spawner of a map's layout: where it stands, which way it fires and how.
struct MapBulletMaker {
  engine::Vector3 _Position;
  // World yaw in degrees; 0 fires towards +z.
  float _Yaw = 0.0f;
  BulletData _Bullet{"Bullet/Bullet_01"};
  // The interval comes from the stage row.
  bool _SetStageDB = true;
  bool _IsHomingBullet = false;
  std::string _MakeTime = "0.1~0.5";
};

}  // namespace qv
