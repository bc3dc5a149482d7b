#pragma once

#include <string>

namespace qv {

// What one stage spawner fires, from the map's data.
struct BulletData {
  // The bullet's template path.
  std::string _Bullet;
  // A number, or two joined by "~".
  std::string _Speed = "1";
  // Half-width in degrees of the random yaw added to the spawner's.
  float _Angle = 0.0f;
  // Half-width of the random sideways offset along the spawner's local x axis.
  float _XPosition = 0.0f;
};

}  // namespace qv
