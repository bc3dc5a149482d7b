/*
 * Checks the overlap geometry on bare volumes, without an engine or a scene. Sphere and Box build
 * the volumes, a table of pairs goes through Overlaps in both orders, and a second test checks the
 * bounds from BoundsOf. Most pairs sit just inside or just outside contact, and shapes that merely
 * touch count as overlapping.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/Overlap.h"

using engine::OverlapVolume;
using engine::Vector3;

namespace {

// Relies on a new volume being a sphere by default; Box is the helper that clears the flag.
OverlapVolume Sphere(Vector3 at, float radius) {
  OverlapVolume v;
  v.center = at;
  v.radius = radius;
  return v;
}

// A box of the given half sizes, turned by `degrees` about the axis `about` (0 x, 1 y, 2 z).
OverlapVolume Box(Vector3 at, Vector3 half, int about = 1, float degrees = 0) {
  // Only the two axes that turn are written, so the third must already be a unit axis by default.
  // The half sizes run along these axes, not along the world's.
  OverlapVolume v;
  v.sphere = false;
  v.center = at;
  v.half = half;
  float a = degrees * 3.14159265f / 180.0f;
  float c = std::cos(a);
  float s = std::sin(a);
  if (about == 0) {
    v.axis[1] = {0, c, s};
    v.axis[2] = {0, -s, c};
  } else if (about == 1) {
    // At 90 degrees about y, axis 0 becomes (0, 0, -1) and axis 2 becomes (1, 0, 0), still at
    // right angles.
    v.axis[0] = {c, 0, -s};
    v.axis[2] = {s, 0, c};
  } else {
    v.axis[0] = {c, s, 0};
    v.axis[1] = {-s, c, 0};
  }
  return v;
}

struct Case {
  const char* name;
  OverlapVolume a;
  OverlapVolume b;
  bool overlaps;
};

TEST(PhysicsOverlap, SpheresAndTurnedBoxesMeetExactly) {
  // How far the edge of a box with half size 1 reaches along x when turned by 45 degrees. A sphere
  // of radius 0.5 placed 0.51 beyond it misses by 0.01, and at 0.49 it overlaps by as much.
  const float root2 = std::sqrt(2.0f);
  const Vector3 one{1, 1, 1};
  // At the corner, 0.3 off on each axis is a distance of 0.52 and misses a radius of 0.5, while
  // 0.25 gives 0.43 and meets. The long box's end lies at 10 * (0.866, 0, -0.5), right where the
  // small box is centred.
  const std::vector<Case> cases = {
      {"spheres touching", Sphere({0, 0, 0}, 1), Sphere({2, 0, 0}, 1), true},
      {"spheres apart", Sphere({0, 0, 0}, 1), Sphere({2.01f, 0, 0}, 1), false},
      {"sphere on a face", Sphere({1.5f, 0, 0}, 0.5f), Box({0, 0, 0}, one), true},
      {"sphere off a corner, inside the box's bounds", Sphere({1.3f, 1.3f, 1.3f}, 0.5f), Box({0, 0, 0}, one),
       false},
      {"sphere at a corner", Sphere({1.25f, 1.25f, 1.25f}, 0.5f), Box({0, 0, 0}, one), true},
      {"sphere inside a box", Sphere({0.2f, 0, 0}, 0.1f), Box({0, 0, 0}, one), true},
      {"sphere beyond a turned box's edge", Sphere({root2 + 0.51f, 0, 0}, 0.5f), Box({0, 0, 0}, one, 1, 45),
       false},
      {"sphere at a turned box's edge", Sphere({root2 + 0.49f, 0, 0}, 0.5f), Box({0, 0, 0}, one, 1, 45),
       true},
      {"boxes face to face", Box({0, 0, 0}, one), Box({2, 0.5f, 0}, one), true},
      {"boxes a little apart", Box({0, 0, 0}, one), Box({2.01f, 0, 0}, one), false},
      // Crossed edges: only the axis across both edges separates these two.
      {"boxes with crossed edges apart", Box({0, 0, 0}, one, 1, 45),
       Box({2 * root2 + 0.02f, 0, 0}, one, 2, 45), false},
      {"boxes with crossed edges meeting", Box({0, 0, 0}, one, 1, 45),
       Box({2 * root2 - 0.02f, 0, 0}, one, 2, 45), true},
      {"a turned box's corner in a face", Box({0, 0, 0}, one), Box({1 + root2 - 0.05f, 0, 0}, one, 2, 45),
       true},
      {"a long thin box across a small one", Box({0, 0, 0}, {10, 0.1f, 0.1f}, 1, 30),
       Box({8.66f, 0, -5.0f}, {0.2f, 0.2f, 0.2f}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(engine::Overlaps(c.a, c.b), c.overlaps);
    // The answer must not depend on which volume comes first, notably when a sphere meets a box.
    EXPECT_EQ(engine::Overlaps(c.b, c.a), c.overlaps);
  }
}

TEST(PhysicsOverlap, BoundsHoldTheTurnedBox) {
  engine::OverlapBounds b = engine::BoundsOf(Box({1, 2, 3}, {1, 1, 1}, 1, 45));
  const float root2 = std::sqrt(2.0f);
  EXPECT_NEAR(b.min.x, 1 - root2, 1e-5f);
  EXPECT_NEAR(b.max.z, 3 + root2, 1e-5f);
  // Turning about y leaves the height alone, so the lower bound is simply 2 - 1.
  EXPECT_NEAR(b.min.y, 1, 1e-5f);
  engine::OverlapBounds s = engine::BoundsOf(Sphere({0, 1, 0}, 2));
  EXPECT_EQ(s.min.y, -1);
  EXPECT_EQ(s.max.x, 2);
}

}  // namespace
