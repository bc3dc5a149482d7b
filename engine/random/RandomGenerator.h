#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace engine {

// A seedable random source with the ranges the game uses.
class RandomGenerator {
 public:
  explicit RandomGenerator(std::uint32_t seed = 5489u) : engine_(seed) {}
  void Seed(std::uint32_t seed) { engine_.seed(seed); }

  std::uint32_t NextUInt() { return static_cast<std::uint32_t>(engine_()); }
  // Half-open [minInclusive, maxExclusive); min when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Closed [min, max].
  int RangeInclusive(int minInclusive, int maxInclusive);
  // Closed [min, max].
  float Range(float minInclusive, float maxInclusive);
  // Closed [0, 1].
  float Value();

  template <class T>
  void Shuffle(std::vector<T>& items) {
    for (std::size_t n = items.size(); n > 1; --n) {
      auto j = static_cast<std::size_t>(RangeInclusive(0, static_cast<int>(n - 1)));
      std::swap(items[n - 1], items[j]);
    }
  }

 private:
  // Uniform in [0, span) without modulo bias.
  std::uint32_t Below(std::uint32_t span);
  std::mt19937 engine_;
};

}  // namespace engine
