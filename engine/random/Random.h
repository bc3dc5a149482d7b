/*
 * Static calls that forward to one generator, so callers share a single sequence: an extra draw in
 * one place shifts the results of the later ones.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "engine/random/RandomGenerator.h"

namespace engine {

// The engine's shared random source (seeded by the test harness).
class Random {
 public:
  static void InitState(std::uint32_t seed) { Generator().Seed(seed); }
  // Two ints leave the upper bound out, two floats include it: Range(0, 3) gives 0 to 2.
  static int Range(int minInclusive, int maxExclusive) {
    return Generator().Range(minInclusive, maxExclusive);
  }
  static int RangeInclusive(int minInclusive, int maxInclusive) {
    return Generator().RangeInclusive(minInclusive, maxInclusive);
  }
  static float Range(float minInclusive, float maxInclusive) {
    return Generator().Range(minInclusive, maxInclusive);
  }
  static float Value() { return Generator().Value(); }
  template <class T>
  static void Shuffle(std::vector<T>& items) {
    Generator().Shuffle(items);
  }
  static RandomGenerator& Generator();
};

}  // namespace engine
