/*
 * Holds the one generator that the shared random calls use, and picks points in a ball by
 * rejection.
 */
#include "engine/random/Random.h"

namespace engine {

RandomGenerator& Random::Generator() {
  static RandomGenerator generator;
  return generator;
}

Vector3 Random::InsideUnitSphere() {
  RandomGenerator& generator = Generator();
  for (;;) {
    const Vector3 p{generator.Range(-1.0f, 1.0f), generator.Range(-1.0f, 1.0f), generator.Range(-1.0f, 1.0f)};
    // Corners of the cube are redrawn, which keeps the points evenly spread; about 52% of draws
    // pass.
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
  }
}

}  // namespace engine
