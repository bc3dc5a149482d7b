/*
 * Follows a dropped item from its throw to its rest on the ground, on bare engine objects without
 * a battle. Make builds the item, switching it on starts the throw, and running time lands it.
 */
#include <gtest/gtest.h>

#include "battle/JumpMoveItem.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/EngineTest.h"

namespace qv {

namespace {

class JumpMove : public engine::EngineTest {
 protected:
  JumpMoveItem& Make(bool active = true) {
    engine::GameObject& root = engine::GameObject::Create("Drop");
    // Built while inactive, because activation starts the throw and needs the body, sphere and
    // picture assigned below.
    root.SetActive(false);
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.SetUseGravity(false);
    auto& sphere = root.AddComponent<engine::SphereCollider>();
    engine::GameObject& picture = engine::GameObject::Create("Jump", &root);
    auto& item = root.AddComponent<JumpMoveItem>();
    item._Rigidbody = &body;
    item._SC = &sphere;
    item._JumpObj = &picture.GetTransform();
    root.SetActive(active);
    return item;
  }
};

TEST_F(JumpMove, EachThrowFliesRaisedThenLandsAsAGroundTrigger) {
  JumpMoveItem& item = Make();
  engine::Ref<engine::GameObject> root = &item.GetGameObject();
  // The second round uses the same object, so these first checks also prove that switching on
  // resets what the landing changed.
  for (int throwNumber = 0; throwNumber < 2; ++throwNumber) {
    SCOPED_TRACE(throwNumber);
    EXPECT_FALSE(item._JumpDone);
    EXPECT_FALSE(item._SC->IsTrigger());
    EXPECT_FLOAT_EQ(item._SC->Center().y, 10.0f);
    EXPECT_GE(item._JumpTime, 0.5f);
    EXPECT_LE(item._JumpTime, 0.7f);
    RunSeconds(0.1);
    EXPECT_GT(item._Rigidbody->Velocity().Magnitude(), 0.0f) << "thrown";
    EXPECT_GT(item._JumpObj->LocalPosition().z, 0.0f) << "the picture hops";
    // With the 0.1 s above this makes 0.85 s, past the longest jump time of 0.7 s.
    RunSeconds(0.75);
    EXPECT_TRUE(item._JumpDone);
    EXPECT_TRUE(item._SC->IsTrigger());
    EXPECT_FLOAT_EQ(item._SC->Center().y, 0.0f);
    EXPECT_FLOAT_EQ(item._Rigidbody->Velocity().Magnitude(), 0.0f);
    // Switched on again (a pool's reuse): a new throw.
    root->SetActive(false);
    root->SetActive(true);
  }
}

TEST_F(JumpMove, AFastBodyIsHalvedAfterTheFrame) {
  JumpMoveItem& item = Make();
  RunFrames(1);
  item._Rigidbody->SetVelocity({16, 0, 0});
  // Called by hand so that no physics step comes between: 16 becomes 8, and the second call must
  // not make it 4.
  item.LateUpdate();
  EXPECT_FLOAT_EQ(item._Rigidbody->Velocity().x, 8.0f);
  item.LateUpdate();
  EXPECT_FLOAT_EQ(item._Rigidbody->Velocity().x, 8.0f) << "below 15 it keeps its speed";
}

}  // namespace

}  // namespace qv
