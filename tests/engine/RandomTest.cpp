/*
 * Checks seeded random sources by comparing sequences that start from equal seeds and by drawing
 * enough samples to see the shape of a distribution. Each RandomGenerator carries its own
 * sequence, while the static engine::Random has one shared state. Tests that draw from the static
 * one therefore seed it first or count on the fixture having done so.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/random/Random.h"
#include "engine/random/RandomGenerator.h"
#include "engine/testing/EngineTest.h"

namespace {

TEST(Random, SameSeedSameSequence) {
  engine::RandomGenerator a(7);
  engine::RandomGenerator b(7);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
  engine::Random::InitState(99);
  int first = engine::Random::Range(0, 1 << 30);
  engine::Random::InitState(99);
  EXPECT_EQ(engine::Random::Range(0, 1 << 30), first);
}

TEST(Random, RangesKeepTheirBounds) {
  engine::RandomGenerator r(1);
  std::set<int> halfOpen;
  std::set<int> closed;
  for (int i = 0; i < 2000; ++i) {
    halfOpen.insert(r.Range(-2, 3));
    closed.insert(r.RangeInclusive(-2, 3));
    float f = r.Range(0.5f, 1.5f);
    EXPECT_GE(f, 0.5f);
    EXPECT_LE(f, 1.5f);
  }
  EXPECT_EQ(halfOpen, (std::set<int>{-2, -1, 0, 1, 2}));
  EXPECT_EQ(closed, (std::set<int>{-2, -1, 0, 1, 2, 3}));
  EXPECT_EQ(r.Range(5, 5), 5);  // empty range: its minimum
  EXPECT_EQ(r.RangeInclusive(4, 4), 4);
}

TEST(Random, ShuffleIsAPermutationAndSeeded) {
  std::vector<int> items(20);
  for (int i = 0; i < 20; ++i) items[static_cast<std::size_t>(i)] = i;
  auto a = items;
  auto b = items;
  // A fresh generator for each shuffle, since a second shuffle from the same one would go on in
  // its sequence instead of repeating it.
  engine::RandomGenerator(3).Shuffle(a);
  engine::RandomGenerator(3).Shuffle(b);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, items);
  // Sorting back to 0..19 shows that no element was lost or doubled.
  std::sort(a.begin(), a.end());
  EXPECT_EQ(a, items);
}

TEST(Random, InsideUnitSphereStaysInsideAndFillsIt) {
  engine::Random::InitState(5);
  int outerShell = 0;
  int negativeZ = 0;
  for (int i = 0; i < 2000; ++i) {
    const engine::Vector3 p = engine::Random::InsideUnitSphere();
    const float r2 = p.x * p.x + p.y * p.y + p.z * p.z;
    EXPECT_LE(r2, 1.0f);
    // r2 is the squared radius. About 1290 of 2000 points are expected here; points spread evenly
    // along the radius would give only about 590.
    if (r2 > 0.5f) ++outerShell;
    if (p.z < 0.0f) ++negativeZ;
  }
  // Uniform in volume: 1 - 0.5^1.5 ≈ 65 % of the points lie beyond radius √0.5.
  EXPECT_GT(outerShell, 1100);
  EXPECT_GT(negativeZ, 800);
  EXPECT_LT(negativeZ, 1200);
}

class SeededHarness : public engine::EngineTest {};

TEST_F(SeededHarness, EveryTestStartsFromTheSameSeed) {
  engine::RandomGenerator expected(engine::TestEngine::kDefaultSeed);
  // Has to be the first draw after SetUp, because an earlier one would shift the shared sequence.
  EXPECT_EQ(engine::Random::Range(0, 1 << 30), expected.Range(0, 1 << 30));
}

}  // namespace
