/*
 * Checks a camera's conversions between world, viewport and screen, the lookup of the main camera,
 * the lens stamp, and a rig that follows a target. Expected values come from hand-computed points,
 * from round trips, or from a newly made twin camera. MakeCamera gives each camera its own 1280 by
 * 720 pixels, so the aspect is independent of the screen size until a test sets the pixel size to
 * zero. Converted points carry the distance in front of the camera in z, which is what lets the
 * inverse conversions restore a full world point.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/testing/EngineTest.h"
#include "engine/time/Time.h"

using engine::Camera;
using engine::GameObject;
using engine::Vector3;

namespace {

// The tolerance applies to each component by itself, not to the distance between the points.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

class Cameras : public engine::EngineTest {
 protected:
  Camera& MakeCamera(bool orthographic, Vector3 position, Vector3 euler) {
    GameObject& object = GameObject::Create("Main Camera");
    // Without the tag Camera::Main would pass over this camera. Tests that make several in a loop
    // destroy each one before making the next.
    object.SetTag(Camera::kMainCameraTag);
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetEulerAngles(euler);
    Camera& camera = object.AddComponent<Camera>();
    camera.SetOrthographic(orthographic);
    camera.SetPixelSize(1280, 720);
    return camera;
  }
};

TEST_F(Cameras, MainIsTheEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::Main(), nullptr);
  // An enabled camera without the tag does not count as main.
  GameObject::Create("Other").AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera& main = MakeCamera(false, {}, {});
  EXPECT_EQ(Camera::Main(), &main);
  // Disabling the component is enough; the object itself stays active and keeps its tag.
  main.SetEnabled(false);
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(Cameras, MainFollowsCopiesRemovalsAndTreeOrder) {
  Camera& first = MakeCamera(false, {}, {});
  // A copy (as a template's instance is made) is a camera too; with two, tree order decides.
  GameObject* copy = Instantiate(first.GetGameObject());
  ASSERT_NE(copy, nullptr);
  Camera* second = copy->GetComponent<Camera>();
  // Both cameras are enabled and tagged, and the original comes before its copy in the tree.
  EXPECT_EQ(Camera::Main(), &first);
  first.GetGameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), second);
  first.GetGameObject().SetActive(true);
  // The destroyed camera must drop out at once, before a frame has run; the check after RunFrames
  // shows that the answer stays the same later.
  Destroy(&first.GetGameObject());
  EXPECT_EQ(Camera::Main(), second);
  RunFrames(1);
  EXPECT_EQ(Camera::Main(), second);
  // Only the tag changes here, so an answer kept since the last call would be wrong.
  copy->SetTag("Untagged");
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(Cameras, WorldToViewportAndBackRoundTripForBothProjectionsAndTilts) {
  struct Case {
    bool orthographic;
    Vector3 position;
    Vector3 euler;
  };
  const Case cases[] = {
      {false, {0, 0, -10}, {0, 0, 0}},
      {false, {3, 20, -5}, {60, 0, 0}},  // tilted down at the battle field
      {true, {0, 30, 0}, {90, 0, 0}},    // straight down
      {true, {-4, 2, -8}, {10, 35, 5}},
  };
  const Vector3 points[] = {{0, 0, 0}, {1.5f, -2, 3}, {-4, 0.5f, 6}};
  for (const Case& c : cases) {
    Camera& camera = MakeCamera(c.orthographic, c.position, c.euler);
    for (Vector3 p : points) {
      Vector3 viewport = camera.WorldToViewportPoint(p);
      ExpectNear(camera.ViewportToWorldPoint(viewport), p);
      Vector3 screen = camera.WorldToScreenPoint(p);
      ExpectNear(camera.ScreenToWorldPoint(screen), p);
      // Screen x is viewport x times the pixel width. The tolerance is wider because the factor
      // 1280 also magnifies the rounding error.
      EXPECT_NEAR(screen.x, viewport.x * 1280.0f, 1e-2f);
    }
    engine::Destroy(&camera.GetGameObject());
  }
}

TEST_F(Cameras, ViewportCoordinatesOfKnownPoints) {
  Camera& perspective = MakeCamera(false, {0, 0, -10}, {});
  // The point straight ahead is the centre; z is the distance in front.
  ExpectNear(perspective.WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 10});
  // At 60 degrees of vertical view, the top edge at distance 10 is 10 * tan(30).
  float top = 10.0f * std::tan(30.0f * engine::Mathf::Deg2Rad);
  // top is about 5.77. No field of view is set here, so the 60 degrees are the camera's default.
  ExpectNear(perspective.WorldToViewportPoint({0, top, 0}), {0.5f, 1.0f, 10});
  engine::Destroy(&perspective.GetGameObject());

  Camera& ortho = MakeCamera(true, {0, 0, -10}, {});
  // The size is half the visible height, so y = 5 is the top edge at any distance.
  ortho.SetOrthographicSize(5);
  ExpectNear(ortho.WorldToViewportPoint({0, 5, 0}), {0.5f, 1.0f, 10});
  // Half the width is 5 * 1280 / 720 = 8.89, so this is the lower left corner; z is 3 - (-10) =
  // 13.
  ExpectNear(ortho.WorldToViewportPoint({-5 * 1280.0f / 720.0f, -5, 3}), {0, 0, 13});
}

// A camera made now with the same parent, local pose and settings: it has never answered before.
Camera& Twin(const Camera& camera) {
  const engine::Transform& t = camera.GetTransform();
  GameObject& object = GameObject::Create("Twin", t.Parent() ? &t.Parent()->GetGameObject() : nullptr);
  // The local pose is copied under the same parent, not the world pose, so both cameras compute
  // their view from identical numbers and can be compared exactly.
  object.GetTransform().SetLocalPosition(t.LocalPosition());
  object.GetTransform().SetLocalRotation(t.LocalRotation());
  object.GetTransform().SetLocalScale(t.LocalScale());
  // The far plane and the depth keep their defaults on the twin; no case in the test that uses it
  // changes them on the original.
  Camera& twin = object.AddComponent<Camera>();
  twin.SetOrthographic(camera.Orthographic());
  twin.SetOrthographicSize(camera.OrthographicSize());
  twin.SetFieldOfView(camera.FieldOfView());
  twin.SetNearClipPlane(camera.NearClipPlane());
  // For a camera without its own pixel size these getters return the screen's, so the twin
  // receives the resolved size as its own.
  twin.SetPixelSize(camera.PixelWidth(), camera.PixelHeight());
  return twin;
}

TEST_F(Cameras, EveryConversionAnswersForTheCameraAsItIsAtThatMoment) {
  GameObject& rig = GameObject::Create("Rig");
  GameObject& elsewhere = GameObject::Create("Elsewhere");
  elsewhere.GetTransform().SetPosition({-3, 1, 2});
  Camera& camera = MakeCamera(false, {0, 2, -10}, {15, 0, 0});
  camera.GetTransform().SetParent(&rig.GetTransform());
  engine::Transform& t = camera.GetTransform();
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // The changes add up: each case starts from the state left by those before it, so their order
  // matters. The orthographic size is changed while that projection is on, and the field of view
  // while perspective is. Reparenting with false keeps the local pose, so the world pose jumps to
  // the new parent's frame. A pixel size of zero makes the camera take the screen size set right
  // after it.
  const Case cases[] = {
      {"moved",
       [&] {
         t.Translate({1, 0, 0});
       }},
      {"turned",
       [&] {
         t.Rotate({0, 20, 0});
       }},
      {"rig moved",
       [&] {
         rig.GetTransform().SetPosition({0, 0, 4});
       }},
      {"rig turned",
       [&] {
         rig.GetTransform().SetLocalEulerAngles({0, -35, 0});
       }},
      {"reparented", [&] { t.SetParent(&elsewhere.GetTransform(), false); }},
      {"field of view", [&] { camera.SetFieldOfView(35.0f); }},
      {"pixel size", [&] { camera.SetPixelSize(600, 800); }},
      {"screen size", [&] { camera.SetPixelSize(0, 0), engine::Input::SetScreenSize(1000, 500); }},
      {"orthographic", [&] { camera.SetOrthographic(true); }},
      {"orthographic size", [&] { camera.SetOrthographicSize(12.0f); }},
      {"perspective again", [&] { camera.SetOrthographic(false); }},
  };
  const Vector3 world{1.5f, -0.5f, 6.0f};
  const Vector3 viewport{0.25f, 0.75f, 8.0f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Answered once before the change, so a kept answer would show.
    (void)camera.WorldToViewportPoint(world);
    (void)camera.ViewportToWorldPoint(viewport);
    c.change();
    Camera& twin = Twin(camera);
    // Exact equality, without a tolerance, since the twin runs the same arithmetic on the same
    // inputs; even a slightly outdated view would differ.
    EXPECT_EQ(camera.WorldToViewportPoint(world), twin.WorldToViewportPoint(world));
    EXPECT_EQ(camera.ViewportToWorldPoint(viewport), twin.ViewportToWorldPoint(viewport));
    EXPECT_EQ(camera.ScreenPointToRay({100, 200, 0}).direction,
              twin.ScreenPointToRay({100, 200, 0}).direction);
    engine::Destroy(&twin.GetGameObject());
  }
}

TEST_F(Cameras, EveryLensSettingGivesANewLensStampAndACopyHasItsOwn) {
  Camera& camera = MakeCamera(false, {0, 0, -10}, {});
  struct Case {
    const char* what;
    std::function<void()> change;
    bool lens;
  };
  // The last column says whether the stamp must change: moving the camera or setting its depth
  // leaves it alone. The final case sets 50 degrees a second time and still expects a new stamp,
  // so the stamp follows the calls to the setters and not a difference in value.
  const Case cases[] = {
      {"moved",
       [&] {
         camera.GetTransform().Translate({1, 0, 0});
       },
       false},
      {"depth", [&] { camera.SetDepth(3.0f); }, false},
      {"orthographic", [&] { camera.SetOrthographic(true); }, true},
      {"orthographic size", [&] { camera.SetOrthographicSize(8.0f); }, true},
      {"field of view", [&] { camera.SetFieldOfView(50.0f); }, true},
      {"near plane", [&] { camera.SetNearClipPlane(0.5f); }, true},
      {"far plane", [&] { camera.SetFarClipPlane(500.0f); }, true},
      {"pixel size", [&] { camera.SetPixelSize(640, 480); }, true},
      {"the same field of view again", [&] { camera.SetFieldOfView(50.0f); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::uint64_t before = camera.LensStamp();
    c.change();
    // One comparison covers both directions: a missing change fails where lens is true, and a
    // needless one where it is false.
    EXPECT_EQ(camera.LensStamp() != before, c.lens);
  }
  GameObject* copy = engine::Instantiate(camera.GetGameObject());
  Camera& twin = *copy->GetComponent<Camera>();
  // The settings are equal but the stamps are not, so a stamp also tells the two cameras apart.
  EXPECT_NE(twin.LensStamp(), camera.LensStamp());
  EXPECT_EQ(twin.FieldOfView(), 50.0f);
  EXPECT_EQ(twin.PixelWidth(), 640);
  // The copy converts from its own pose, not from its original's kept view.
  copy->GetTransform().SetPosition(camera.GetTransform().Position() + Vector3{2, 0, 0});
  // The copy stands 2 units further along x and so does its point. Both points lie at (0, 2, 13)
  // from their camera, which makes the results exactly equal.
  EXPECT_EQ(twin.WorldToViewportPoint({3, 2, 3}), camera.WorldToViewportPoint({1, 2, 3}));
}

TEST_F(Cameras, ScreenPixelsFollowTheScreenSizeUnlessTheCameraHasItsOwn) {
  Camera& camera = MakeCamera(true, {0, 0, -10}, {});
  // Zero by zero means no size of its own, so the pixel getters fall back to the screen's.
  camera.SetPixelSize(0, 0);
  engine::Input::SetScreenSize(800, 400);
  EXPECT_EQ(camera.PixelWidth(), 800);
  EXPECT_FLOAT_EQ(camera.Aspect(), 2.0f);
  // No orthographic size is set, so the default of 5 puts y = 5 on the top edge: pixel row 400, in
  // the middle column 400.
  ExpectNear(camera.WorldToScreenPoint({0, 5, 0}), {400, 400, 10});
  camera.SetPixelSize(100, 50);
  // The camera's own 100 by 50 now wins over the 800 by 400 screen, and the same point lands at
  // (50, 50).
  ExpectNear(camera.WorldToScreenPoint({0, 5, 0}), {50, 50, 10});
}

TEST_F(Cameras, ScreenRayMeetsTheGroundPlaneWhereTheScreenPointShowsIt) {
  for (bool orthographic : {false, true}) {
    Camera& camera = MakeCamera(orthographic, {2, 15, -12}, {50, 10, 0});
    Vector3 ground{3.5f, 0, 1.25f};
    Vector3 screen = camera.WorldToScreenPoint(ground);
    engine::Ray ray = camera.ScreenPointToRay(screen);
    engine::Plane plane(Vector3::Up(), Vector3::Zero());
    float enter = 0;
    // Raycast writes the distance along the ray into enter, and GetPoint turns that distance back
    // into a point.
    ASSERT_TRUE(plane.Raycast(ray, enter));
    ExpectNear(ray.GetPoint(enter), ground, 2e-3f);
    // The plane behind the camera is never met.
    engine::Plane above(Vector3::Up(), {0, 40, 0});
    EXPECT_FALSE(above.Raycast(ray, enter));
    engine::Destroy(&camera.GetGameObject());
  }
}

TEST_F(Cameras, FollowCameraFollowsMovesOverGameTimeAndFollowsAgain) {
  GameObject& unit = GameObject::Create("Unit");
  unit.GetTransform().SetPosition({1, 0, 2});
  GameObject& rig = GameObject::Create("PlayerCam");
  auto& follow = rig.AddComponent<engine::FollowCamera>();
  follow.Follow(unit.GetTransform());
  // Follow places the rig on the target at once; no frame has run yet.
  ExpectNear(rig.GetTransform().Position(), {1, 0, 2});

  unit.GetTransform().SetPosition({4, 0, 6});
  RunFrames(1);
  ExpectNear(rig.GetTransform().Position(), {4, 0, 6});

  // Moving stops following; the move takes 1 s of game time, so 0.5 s at double speed.
  engine::Time::timeScale = 2.0f;
  follow.MoveTo({14, 0, 6}, 1.0f);
  EXPECT_FALSE(follow.IsFollowing());
  // The unit moves away during the rig's move; the rig must ignore it until following starts
  // again.
  unit.GetTransform().SetPosition({0, 0, 0});
  RunFrames(15);  // 0.25 s real, 0.5 s game
  // Half of the way from x = 4 to 14. At an even pace one frame covers about 0.33, so the
  // tolerance still catches a move that is a frame off.
  ExpectNear(rig.GetTransform().Position(), {9, 0, 6}, 0.05f);
  EXPECT_TRUE(follow.IsMoving());
  // 31 frames at double speed make 1.033 s. Stopping at exactly 30 would leave the end of the move
  // to rounding.
  RunFrames(16);
  EXPECT_FALSE(follow.IsMoving());
  ExpectNear(rig.GetTransform().Position(), {14, 0, 6});

  // No target is passed: the rig goes back to the one given to Follow earlier, at the unit's
  // present position.
  follow.StartFollow();
  RunFrames(1);
  ExpectNear(rig.GetTransform().Position(), {0, 0, 0});

  // A destroyed target leaves the rig where it is.
  engine::Destroy(&unit);
  RunFrames(1);
  EXPECT_EQ(follow.Target(), nullptr);
  ExpectNear(rig.GetTransform().Position(), {0, 0, 0});
}

}  // namespace
