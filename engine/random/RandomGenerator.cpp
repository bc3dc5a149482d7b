/*
 * Turns raw 32-bit draws into bounded ints and floats. The int ranges go through Below, which may
 * draw more than once, so the number of draws per call is not fixed.
 */
#include "engine/random/RandomGenerator.h"

#include <limits>

namespace engine {

std::uint32_t RandomGenerator::Below(std::uint32_t span) {
  if (span == 0) return NextUInt();
  // For span 10 the limit is 4294967290: the six values from there up are redrawn, as they would
  // favour 0 to 5.
  std::uint32_t limit =
      std::numeric_limits<std::uint32_t>::max() - std::numeric_limits<std::uint32_t>::max() % span;
  std::uint32_t v;
  do {
    v = NextUInt();
  } while (v >= limit);
  return v % span;
}

int RandomGenerator::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Subtracted in 64 bits, since the distance between two ints can overflow an int.
  auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + Below(span));
}

int RandomGenerator::RangeInclusive(int minInclusive, int maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxInclusive) - minInclusive) + 1;
  // Only the full int range has 2^32 values, one more than Below can take; a raw draw already
  // covers it.
  if (span > std::numeric_limits<std::uint32_t>::max()) return static_cast<int>(NextUInt());
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + Below(static_cast<std::uint32_t>(span)));
}

float RandomGenerator::Value() {
  return static_cast<float>(static_cast<double>(NextUInt()) /
                            static_cast<double>(std::numeric_limits<std::uint32_t>::max()));
}

float RandomGenerator::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine
