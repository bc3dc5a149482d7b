#include "engine/random/Random.h"

namespace engine {

RandomGenerator& Random::Generator() {
  static RandomGenerator generator;
  return generator;
}

}  // namespace engine
