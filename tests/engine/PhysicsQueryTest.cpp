/*
 * Asks overlap, ray and closest-point questions of three fixed colliders: a sphere ahead on z, a
 * turned box on x and a trigger sphere behind. The tests run no frames themselves, so a collider
 * must be found as soon as it is placed and dropped as soon as it is disabled. Distances follow
 * from the spheres' default radius of 0.5 and the box corner's reach of sqrt(2).
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/EngineTest.h"

using engine::Collider;
using engine::GameObject;
using engine::Physics;
using engine::Vector3;

namespace {

class PhysicsQueries : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject& s = GameObject::Create("Sphere");
    s.GetTransform().SetPosition({0, 0, 5});
    sphere = &s.AddComponent<engine::SphereCollider>();
    GameObject& b = GameObject::Create("Box");
    b.GetTransform().SetPosition({4, 0, 0});
    b.GetTransform().SetEulerAngles({0, 45, 0});
    b.GetTransform().SetLocalScale({2, 2, 2});
    box = &b.AddComponent<engine::BoxCollider>();  // 2 x 2 x 2 in the world, turned 45 degrees
    GameObject& t = GameObject::Create("Trigger");
    t.GetTransform().SetPosition({0, 0, -5});
    t.SetLayer(7);
    trigger = &t.AddComponent<engine::SphereCollider>();
    trigger->SetIsTrigger(true);
  }
  // Borrowed pointers to components on the objects made in SetUp, used to tell which collider a
  // query returned.
  Collider* sphere = nullptr;
  Collider* box = nullptr;
  Collider* trigger = nullptr;
};

TEST_F(PhysicsQueries, OverlapSphereFindsWhatTouchesItByLayerAndKind) {
  // Both spheres have their near side at 4.5, just within reach. The vectors are compared in
  // order, so results must come in the order the colliders were created.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 4.6f), (std::vector<Collider*>{sphere, box, trigger}));
  // The turned box's corner reaches to x = 4 - sqrt(2).
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 2.5f).empty());
  // The box's nearest edge is at about 2.586, between this radius and the 2.5 that finds nothing.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2.7f), (std::vector<Collider*>{box}));
  // The mask has every bit set except 7, the trigger's layer. The next check leaves the trigger
  // out by its kind instead.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 6.0f, ~(1 << 7)), (std::vector<Collider*>{sphere, box}));
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 6.0f, Physics::AllLayers, false),
            (std::vector<Collider*>{sphere, box}));
  sphere->SetEnabled(false);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 6.0f), (std::vector<Collider*>{box, trigger}));
}

TEST_F(PhysicsQueries, RaycastHitsTheNearestColliderItEnters) {
  engine::RaycastHit hit;
  // The direction has length 2, yet the distance must come back as 4.5 world units and not as 2.25
  // multiples of it.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit));
  EXPECT_EQ(hit.collider, sphere);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-5f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);

  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider, box);
  EXPECT_NEAR(hit.distance, 4.0f - 1.41421356f, 1e-4f);  // the box's edge faces the ray

  // The limit of 2.0 ends the ray short of the edge at about 2.586.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 2.0f));
  EXPECT_FALSE(Physics::Raycast({0, 0, 5}, {0, 0, 1}, hit));  // starts inside the sphere
  // The trigger is skipped first by layer and then by kind. The plain call after these hits it,
  // which shows that the ray was aimed right.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit, 100, ~(1 << 7)));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit, 100, Physics::AllLayers, false));
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
  EXPECT_EQ(hit.collider, trigger);

  // Two colliders on the line: the nearer one.
  GameObject& near = GameObject::Create("Near");
  near.GetTransform().SetPosition({0, 0, 2});
  auto& nearCollider = near.AddComponent<engine::BoxCollider>();
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, &nearCollider);
  // The new box's near face is at 2 - 0.5. It was created last, so distance decides and not
  // creation order.
  EXPECT_NEAR(hit.distance, 1.5f, 1e-5f);
}

TEST_F(PhysicsQueries, ClosestPointLiesOnTheSurfaceOrIsThePointInside) {
  Vector3 p = sphere->ClosestPoint({0, 0, 0});
  EXPECT_NEAR(p.z, 4.5f, 1e-5f);
  // A point 0.1 from the centre is inside and comes back unchanged, hence the exact comparison.
  EXPECT_EQ(sphere->ClosestPoint({0, 0.1f, 5}), (Vector3{0, 0.1f, 5}));
  Vector3 q = Physics::ClosestPoint({0, 0, 0}, *box);
  EXPECT_NEAR(q.x, 4.0f - 1.41421356f, 1e-4f);
  EXPECT_NEAR(q.z, 0.0f, 1e-4f);
  Vector3 above = box->ClosestPoint({4, 5, 0});
  // The point is straight above the box, whose top face is at 1. The turn about y does not change
  // that height.
  EXPECT_NEAR(above.y, 1.0f, 1e-5f);
}

}  // namespace
