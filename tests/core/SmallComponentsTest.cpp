/*
 * Runs small game components inside a simulated engine and checks what they leave behind: active
 * flags, destroyed objects, poses, sorting orders, pool counts and log text. Most tests build a
 * few objects, set a component's public fields, step time with RunFrames or RunSeconds and then
 * look at the result. Timed behaviour is probed on both sides of its limit, so a component that
 * acts too early fails as surely as one that acts too late. Objects expected to vanish are held
 * through engine::Ref, which reads null after destruction, where a raw pointer would dangle. A
 * second fixture adds a main camera and a UI root for the tests that carry world points into UI
 * space.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/AutoDespawn.h"
#include "core/AutoHide.h"
#include "core/FIFO.h"
#include "core/MyButtonScript.h"
#include "core/MyShadowText.h"
#include "core/MyUtil.h"
#include "core/RenderQueueModifier.h"
#include "core/SetSamePosition.h"
#include "core/SetTopViewScript.h"
#include "core/SetWorldPostionToUIScreenScript.h"
#include "core/TouchDestroy.h"
#include "core/TouchHide.h"
#include "core/TrailSortScript.h"
#include "core/UIScaleOnCenter.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/Grid.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiRoot.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Shared base of the tests: it makes clickable objects and turns a press into one simulated frame.
// Tests that need no touch input create plain objects and leave root_ null.
class SmallComponentsTest : public engine::EngineTest {
 protected:
  // A touchable object under a fresh UI root.
  GameObject& Touchable(const std::string& name, GameObject* parent = nullptr) {
    // The root is made on first use and kept in root_, so later touchables of the same test share
    // it. gtest builds a new fixture object for each test, which resets the pointer.
    if (root_ == nullptr) root_ = &engine::UiRoot::Create().GetGameObject();
    GameObject& object = GameObject::Create(name, parent != nullptr ? parent : root_);
    object.AddComponent<engine::Sprite>();
    object.AddComponent<engine::HitArea>();
    return object;
  }
  // Presses the object and runs one frame so components can react before the caller checks.
  // ASSERT_TRUE needs a void function and on failure leaves only this helper; the calling test
  // goes on.
  void Click(GameObject& object) {
    ASSERT_TRUE(engine::Input::PressObject(object));
    RunFrames(1);
  }
  GameObject* root_ = nullptr;
};

TEST_F(SmallComponentsTest, TouchHideWaitsHalfASecondBeforeAClickHides) {
  GameObject& screen = Touchable("Screen");
  screen.AddComponent<qv::TouchHide>();
  // 0.3 s is short of the half second, so the first click must be ignored. Another 0.3 s brings
  // the total past 0.6 s, and the same click then hides the screen.
  RunSeconds(0.3);
  Click(screen);
  EXPECT_TRUE(screen.ActiveSelf());
  RunSeconds(0.3);
  Click(screen);
  EXPECT_FALSE(screen.ActiveSelf());
}

TEST_F(SmallComponentsTest, TouchHideHidesItsTargetWhenGiven) {
  GameObject& target = GameObject::Create("Target");
  GameObject& button = Touchable("Button");
  // With _Target set the click switches off the target, and the button that took the click stays
  // active. The 0.6 s wait gets past the half-second guard first.
  button.AddComponent<qv::TouchHide>()._Target = &target;
  RunSeconds(0.6);
  Click(button);
  EXPECT_FALSE(target.ActiveSelf());
  EXPECT_TRUE(button.ActiveSelf());
}

TEST_F(SmallComponentsTest, TouchDestroyClosesTheParentScreenOrItsTarget) {
  // Held as a Ref because the second click destroys the screen, and the test must still be able to
  // ask for it afterwards.
  engine::Ref<GameObject> screen = &Touchable("Screen");
  GameObject& close = Touchable("Close", screen.Get());
  // No _Target is set, so the click closes the parent of the button, here the screen.
  close.AddComponent<qv::TouchDestroy>();
  RunFrames(1);
  Click(close);  // still in its guard time
  EXPECT_NE(screen.Get(), nullptr);
  RunSeconds(0.2);
  Click(close);
  EXPECT_EQ(screen.Get(), nullptr);

  engine::Ref<GameObject> target = &GameObject::Create("Target");
  engine::Ref<GameObject> other = &Touchable("Other");
  // An explicit target replaces the parent rule: the target goes, while the clicked object and its
  // place under the UI root remain.
  other->AddComponent<qv::TouchDestroy>()._Target = target;
  RunSeconds(0.2);
  Click(*other);
  EXPECT_EQ(target.Get(), nullptr);
  EXPECT_NE(other.Get(), nullptr);
}

TEST_F(SmallComponentsTest, TouchDestroyOnARootWithoutTargetLogsAndStays) {
  GameObject& lone = GameObject::Create("Lone");
  // The object is its own UI root and has no parent, so without a _Target there is nothing to
  // close. The click must end in a log line that names the object, not in its destruction.
  lone.AddComponent<engine::UiRoot>();
  lone.AddComponent<engine::Sprite>();
  lone.AddComponent<engine::HitArea>();
  lone.AddComponent<qv::TouchDestroy>();
  RunSeconds(0.2);
  Click(lone);
  EXPECT_FALSE(lone.IsDestroyed());
  EXPECT_TRUE(Logs().Contains("TouchDestroy: Lone has no target"));
}

TEST_F(SmallComponentsTest, AutoHideRestartsWithEveryEnable) {
  GameObject& banner = GameObject::Create("Banner");
  banner.AddComponent<qv::AutoHide>()._Time = 2.0f;
  // Switching off and on after _Time is written gives an enable that starts with the 2 s already
  // in place.
  banner.SetActive(false);
  banner.SetActive(true);
  RunSeconds(1.0);
  banner.SetActive(false);
  banner.SetActive(true);
  // 2.5 s have now passed since the first enable but only 1.5 s since the latest, so the banner
  // must still show. The next 0.6 s makes 2.1 s and hides it. A timer that kept its old count
  // would fail the first check.
  RunSeconds(1.5);
  EXPECT_TRUE(banner.ActiveSelf());
  RunSeconds(0.6);
  EXPECT_FALSE(banner.ActiveSelf());
}

TEST_F(SmallComponentsTest, AutoDespawnReturnsToItsPoolOnTimeAgainAfterReuse) {
  // The factory builds the template with its pool type and delay set, so what the pool spawns from
  // this path carries both.
  engine::Resources::Register("Effect/Test_Label", [] {
    GameObject& label = GameObject::Create("Test_Label");
    auto& despawn = label.AddComponent<qv::AutoDespawn>();
    despawn._Type = qv::AutoDespawnType::UIPool;
    despawn._DespawnTime = 1.0f;
    return &label;
  });
  auto& pool = GameObject::Create("UIPool").AddComponent<engine::ObjectPool>();
  pool.SetPoolName("UIPool");
  // The second round shows that the timer starts afresh on reuse: still out at 0.9 s, back at 1.1
  // s, for a delay of 1 s.
  for (int use = 0; use < 2; ++use) {
    GameObject* label = pool.Spawn("Effect/Test_Label");
    ASSERT_NE(label, nullptr);
    RunSeconds(0.9);
    EXPECT_TRUE(pool.IsSpawned(label)) << "use " << use;
    RunSeconds(0.2);
    EXPECT_FALSE(pool.IsSpawned(label)) << "use " << use;
    EXPECT_FALSE(label->ActiveSelf());
    // One idle object after both rounds means the second Spawn took the returned instance. Had it
    // built another, the count would be 2.
    EXPECT_EQ(pool.IdleCount(), 1);
  }
}

TEST_F(SmallComponentsTest, AutoDespawnWithoutItsPoolSwitchesTheObjectOff) {
  GameObject& effect = GameObject::Create("Spark");
  // _Type keeps its default, which looks for MainScenePool. This test creates no such pool, so the
  // object is switched off and logged, but not destroyed.
  effect.AddComponent<qv::AutoDespawn>()._DespawnTime = 0.5f;
  RunSeconds(0.6);
  EXPECT_FALSE(effect.ActiveSelf());
  EXPECT_FALSE(effect.IsDestroyed());
  EXPECT_TRUE(Logs().Contains("has no pool MainScenePool"));
}

TEST_F(SmallComponentsTest, FadeInClearsItselfAfterASecondAndCanLetTouchesThrough) {
  // The templates must be registered before Instantiate can find kPath.
  qv::FIFO::RegisterTemplates();
  engine::Ref<GameObject> overlay = engine::Instantiate(qv::FIFO::kPath);
  ASSERT_NE(overlay.Get(), nullptr);
  EXPECT_EQ(overlay->Name(), "FIFO(Clone)");
  auto* fifo = overlay->GetComponent<qv::FIFO>();
  // Lets touches pass by disabling the hit areas of both fade objects, whichever one is going to
  // be shown.
  fifo->SetScreenTouch();
  EXPECT_FALSE(fifo->_FI->GetComponent<engine::HitArea>()->Enabled());
  EXPECT_FALSE(fifo->_FO->GetComponent<engine::HitArea>()->Enabled());
  // With _Type left alone the overlay fades in: the first frame keeps _FI active and switches _FO
  // off.
  RunFrames(1);
  EXPECT_TRUE(fifo->_FI->ActiveSelf());
  EXPECT_FALSE(fifo->_FO->ActiveSelf());
  RunSeconds(0.9);
  EXPECT_NE(overlay.Get(), nullptr);
  // The overlay removes itself once its second is over. The fifo pointer dies with it, so only the
  // Ref is read from here on.
  RunSeconds(0.2);
  EXPECT_EQ(overlay.Get(), nullptr);
}

TEST_F(SmallComponentsTest, FadeOutStays) {
  qv::FIFO::RegisterTemplates();
  GameObject* overlay = engine::Instantiate(qv::FIFO::kPath);
  auto* fifo = overlay->GetComponent<qv::FIFO>();
  // The type is set before the first frame runs, so the overlay starts as a fade-out. Two seconds
  // is well past the point where a fade-in would have removed itself.
  fifo->_Type = qv::FIFOType::FadeOut;
  RunSeconds(2.0);
  EXPECT_FALSE(overlay->IsDestroyed());
  EXPECT_TRUE(fifo->_FO->ActiveSelf());
}

// Adds a tagged main camera, a UI root and a follower directly below that root. Expected places
// are worked out here from the two cameras, separately from the component under test.
class FollowerTest : public SmallComponentsTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, before engine objects are created.
    SmallComponentsTest::SetUp();
    GameObject& cam = GameObject::Create("Main Camera");
    // Camera::Main() finds its camera by this tag; OnUi depends on it.
    cam.SetTag(engine::Camera::kMainCameraTag);
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.SetOrthographic(true);
    cam.GetTransform().SetPosition({0, 0, -10});
    camera_ = &cam;
    ui_ = &engine::UiRoot::Create();
    follower_ =
        &GameObject::Create("Bar", &ui_->GetGameObject()).AddComponent<qv::SetWorldPostionToUIScreenScript>();
  }
  // Where the world point shows in the UI's world space.
  Vector3 OnUi(Vector3 world) {
    // The viewport is the common ground of both cameras: the main camera turns the world point
    // into a viewport point, and the UI camera turns that into a place in its own world.
    Vector3 v = engine::Camera::Main()->WorldToViewportPoint(world);
    Vector3 p = ui_->GetCamera()->ViewportToWorldPoint(v);
    // The depth carried over from the main camera is dropped, because the follower is expected on
    // the plane z = 0 and ExpectNear compares z as well.
    p.z = 0;
    return p;
  }
  static void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
  }
  // Plain pointers filled by SetUp; the fixture does not delete what they point to.
  GameObject* camera_ = nullptr;
  engine::UiRoot* ui_ = nullptr;
  qv::SetWorldPostionToUIScreenScript* follower_ = nullptr;
};

TEST_F(FollowerTest, FollowsAMovingTargetUntilItIsDestroyed) {
  GameObject& unit = GameObject::Create("Unit");
  unit.GetTransform().SetPosition({1, 2, 0});
  // An odd scale is put in on purpose, to show that SetTarget resets it to one.
  follower_->GetTransform().SetLocalScale({3, 3, 3});
  follower_->SetTarget(unit);
  EXPECT_EQ(follower_->GetTransform().LocalScale(), Vector3::One());
  // No frame has run yet, so SetTarget itself must place the follower.
  ExpectNear(follower_->GetTransform().Position(), OnUi({1, 2, 0}));
  unit.GetTransform().SetPosition({-2, 1, 0});
  RunFrames(1);
  ExpectNear(follower_->GetTransform().Position(), OnUi({-2, 1, 0}));
  const Vector3 last = follower_->GetTransform().Position();
  engine::Destroy(&unit);
  // The camera moves after the target is gone. A follower still projecting the old point would
  // shift on screen, so staying at last proves that it has stopped.
  camera_->GetTransform().SetPosition({3, 3, -10});
  RunFrames(1);
  ExpectNear(follower_->GetTransform().Position(), last);
}

TEST_F(FollowerTest, APointTargetIsPlacedOnceWithItsOffset) {
  // Set before SetTarget, since a point target is placed only at that call.
  follower_->AddPos = {0, 150, 0};
  follower_->SetTarget(Vector3{2, 0, 0});
  const Vector3 placed = follower_->GetTransform().LocalPosition();
  // The offset is added after the point is converted to the root's local space, so 150 counts in
  // UI units, not world units.
  ExpectNear(placed, ui_->GetTransform().InverseTransformPoint(OnUi({2, 0, 0})) + Vector3{0, 150, 0});
  // Unlike an object target, a point is not tracked: moving the camera leaves the placement as it
  // was.
  camera_->GetTransform().SetPosition({4, 0, -10});
  RunFrames(2);
  ExpectNear(follower_->GetTransform().LocalPosition(), placed);
}

// Each kind of change a placement reads, then a frame: the follower stands where one placed
// afresh stands, to the bit; with nothing changed it writes nothing.
TEST_F(FollowerTest, AStillFollowerKeepsItsPlaceUntilAnythingItReadsChanges) {
  GameObject& squad = GameObject::Create("Squad");
  GameObject& unit = GameObject::Create("Unit", &squad);
  unit.GetTransform().SetPosition({1, 2, 0});
  GameObject& panel = GameObject::Create("Panel", &ui_->GetGameObject());
  follower_->GetTransform().SetParent(&panel.GetTransform(), false);
  follower_->AddPos = {0, 150, 0};
  follower_->SetTarget(unit);
  engine::Camera& camera = *camera_->GetComponent<engine::Camera>();
  GameObject& other = GameObject::Create("Other Camera");
  // Starts without the main camera tag, so the first camera stays in charge until the last case
  // hands the tag over.
  other.AddComponent<engine::Camera>();
  other.GetTransform().SetPosition({0, 0, -20});
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // The cases run in order and their changes add up. Orthographic size is tried before the switch
  // to perspective and field of view after it, because each counts in one projection only.
  const Case cases[] = {
      {"nothing", [] {}},
      {"target moved",
       [&] {
         unit.GetTransform().SetPosition({-2, 1, 0});
       }},
      {"target's parent moved",
       [&] {
         // Moves the unit through its parent: its world position changes while its local position
         // does not, so watching the local value alone would miss this.
         squad.GetTransform().SetPosition({0.5f, 0, 0});
       }},
      {"camera moved",
       [&] {
         camera_->GetTransform().SetPosition({1, 0, -10});
       }},
      {"camera turned",
       [&] {
         camera_->GetTransform().SetRotation(engine::Quaternion::Euler({0, 0, 10}));
       }},
      {"orthographic size", [&] { camera.SetOrthographicSize(7.0f); }},
      {"perspective", [&] { camera.SetOrthographic(false); }},
      {"field of view", [&] { camera.SetFieldOfView(40.0f); }},
      {"pixel size", [&] { camera.SetPixelSize(800, 600); }},
      {"screen size", [&] { engine::Input::SetScreenSize(1024, 768); }},
      {"nothing again", [] {}},
      {"UI root moved",
       [&] {
         ui_->GetTransform().SetPosition({3, 0, 0});
       }},
      {"UI camera moved",
       [&] {
         ui_->GetCamera()->GetTransform().SetLocalPosition({40, 0, 0});
       }},
      {"manual height", [&] { ui_->SetManualHeight(1080); }},
      {"own parent moved",
       [&] {
         panel.GetTransform().SetLocalPosition({0, -30, 0});
       }},
      {"offset",
       [&] {
         follower_->AddPos = {10, 120, 0};
       }},
      {"written over", [&] { follower_->GetTransform().SetLocalPosition(Vector3::Zero()); }},
      {"screen point written over",
       [&] {
         follower_->_Pos = {5, 5, 5};
       }},
      {"both written over",
       [&] {
         follower_->_Pos = Vector3::Zero();
         follower_->GetTransform().SetLocalPosition({7, 7, 0});
       }},
      {"main camera handed over",
       [&] {
         // The old tag is taken away before the new one is given, so two cameras are not tagged as
         // main at once.
         camera_->SetTag("Untagged");
         other.SetTag(engine::Camera::kMainCameraTag);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Read before the change, so that a write made by the follower in the following frame shows up
    // as a different stamp.
    const std::uint64_t stamp = follower_->GetTransform().PoseStamp();
    c.change();
    RunFrames(1);
    // A new follower on the same parent, with the same offset and target, has no earlier state to
    // reuse. Its placement is therefore the reference for the old one, compared exactly and not
    // within a tolerance.
    auto& fresh = GameObject::Create("Fresh", &panel).AddComponent<qv::SetWorldPostionToUIScreenScript>();
    fresh.AddPos = follower_->AddPos;
    fresh.SetTarget(unit);
    EXPECT_EQ(follower_->GetTransform().LocalPosition(), fresh.GetTransform().LocalPosition());
    EXPECT_EQ(follower_->_Pos, fresh._Pos);
    // Picks out cases by the start of their label, so "nothing" and "nothing again" both qualify.
    // A new case whose label begins that way gets the no-write check too.
    if (std::string_view(c.what).starts_with("nothing")) {
      EXPECT_EQ(follower_->GetTransform().PoseStamp(), stamp);
    }
    engine::Destroy(&fresh.GetGameObject());
  }
}

// The centre zoom of a horizontal list of five items, 100 apart.
TEST_F(SmallComponentsTest, CentreZoomFallsOffOverTheCellsInvolved) {
  GameObject& view = GameObject::Create("View");
  view.AddComponent<engine::Panel>();
  view.AddComponent<engine::ScrollView>().movement = engine::ScrollView::Movement::Horizontal;
  GameObject& gridObject = GameObject::Create("Grid", &view);
  auto& grid = gridObject.AddComponent<engine::Grid>();
  grid.cellWidth = 100;
  auto& zoom = gridObject.AddComponent<qv::UIScaleOnCenter>();
  // The growth at the very centre, per axis. With z at 0, depth must stay at 1.
  zoom.scaleIncreaseBy = {0.4f, 0.4f, 0};
  for (int i = 0; i < 5; ++i) GameObject::Create("Item" + std::to_string(i), &gridObject);
  RunFrames(1);                                       // the grid lays out, the zoom reads it
  view.GetTransform().SetLocalPosition({-50, 0, 0});  // scrolled half a cell
  RunFrames(1);
  // The reach is two cells of 100. The shares below are worked out from it, so the test stops here
  // if it differs.
  ASSERT_FLOAT_EQ(zoom.maxOffset, 200.0f);
  struct Case {
    int item;
    float share;
  };
  // Items at 0..400: offsets 50, 50, 150, 250, 350.
  for (Case c : {Case{0, 0.75f}, Case{1, 0.75f}, Case{2, 0.25f}, Case{3, 0.0f}, Case{4, 0.0f}}) {
    // The share is 1 - offset / 200, not below 0. Offset 50 gives 0.75 and a scale of 1.3, offset
    // 150 gives 0.25 and 1.1, and offsets 250 and 350 leave the scale at 1.
    const Vector3 scale = gridObject.GetTransform().GetChild(c.item)->LocalScale();
    EXPECT_NEAR(scale.x, 1.0f + 0.4f * c.share, 1e-5f) << "item " << c.item;
    EXPECT_FLOAT_EQ(scale.z, 1.0f);
  }
}

TEST_F(SmallComponentsTest, CentreZoomWithoutAViewAGridOrAReachRemovesItself) {
  GameObject& noView = GameObject::Create("NoView");
  noView.AddComponent<engine::Grid>();
  // Three objects, each lacking one need: this one has a grid but no ScrollView above it, the
  // second has a view but no grid, and the third has both but involves no children. Each reason
  // has its own log text.
  noView.AddComponent<qv::UIScaleOnCenter>();
  GameObject& view = GameObject::Create("View");
  view.AddComponent<engine::Panel>();
  view.AddComponent<engine::ScrollView>();
  GameObject& noGrid = GameObject::Create("NoGrid", &view);
  noGrid.AddComponent<qv::UIScaleOnCenter>();
  GameObject& noReach = GameObject::Create("NoReach", &view);
  noReach.AddComponent<engine::Grid>();
  noReach.AddComponent<qv::UIScaleOnCenter>().childsInvolved = 0;
  RunFrames(2);
  EXPECT_EQ(noView.GetComponent<qv::UIScaleOnCenter>(), nullptr);
  EXPECT_EQ(noGrid.GetComponent<qv::UIScaleOnCenter>(), nullptr);
  EXPECT_EQ(noReach.GetComponent<qv::UIScaleOnCenter>(), nullptr);
  EXPECT_TRUE(Logs().Contains("UIScaleOnCenter requires ScrollView on a parent object in order to work"));
  EXPECT_TRUE(Logs().Contains("UIScaleOnCenter requires Grid object in order to work"));
  EXPECT_TRUE(Logs().Contains("has no reach"));
}

TEST_F(SmallComponentsTest, TopViewStretchesDepthOnceWhateverTheEnables) {
  GameObject& object = GameObject::Create("Shadow");
  auto& tilt = object.AddComponent<qv::SetTopViewScript>();
  // Enables the component again. Stretching the current scale a second time would give a depth of
  // 2.25, not 1.5; _OriginScale must likewise keep the unstretched value.
  object.SetActive(false);
  object.SetActive(true);
  EXPECT_EQ(object.GetTransform().LocalScale(), (Vector3{1, 1, 1.5f}));
  EXPECT_EQ(tilt._OriginScale, Vector3::One());
  // A tilt of -45 degrees, read back in the 0 to 360 range.
  EXPECT_NEAR(object.GetTransform().LocalEulerAngles().x, 315.0f, 1e-3f);
}

TEST_F(SmallComponentsTest, RenderQueueHoldsItsOrderAgainstOtherWrites) {
  GameObject& effect = GameObject::Create("Effect");
  auto& own = effect.AddComponent<engine::SpriteRenderer>();
  GameObject& child = GameObject::Create("Child", &effect);
  auto& inner = child.AddComponent<engine::SpriteRenderer>();
  // Added to the parent only, yet the renderer on the child is expected to take the order -1 as
  // well.
  effect.AddComponent<qv::RenderQueueModifier>().m_type = qv::RenderQueueModifier::RenderType::BACK;
  RunFrames(1);
  EXPECT_EQ(own.SortingOrder(), -1);
  // Another writer changes the order; one frame later it must be -1 again, so setting it once at
  // the start would not be enough.
  inner.SetSortingOrder(7);
  RunFrames(1);
  EXPECT_EQ(inner.SortingOrder(), -1);
}

TEST_F(SmallComponentsTest, ShadowIsACopyOneDepthBelowInItsColour) {
  GameObject& text = GameObject::Create("Name");
  auto& label = text.AddComponent<engine::Label>();
  label.SetText("Hero");
  label.SetDepth(5);
  auto& shadow = text.AddComponent<qv::MyShadowText>();
  // Set before any frame runs, so the copy is built with this offset.
  shadow._ShadowPos = {2, -2, 0};
  RunFrames(2);
  ASSERT_EQ(text.GetTransform().ChildCount(), 1);
  GameObject& copy = text.GetTransform().GetChild(0)->GetGameObject();
  auto* copied = copy.GetComponent<engine::Label>();
  EXPECT_EQ(copied->Text(), "Hero");
  // One below the label's 5, which draws the shadow behind its text.
  EXPECT_EQ(copied->Depth(), 4);
  EXPECT_EQ(copied->GetColor(), engine::Color::Black());
  EXPECT_EQ(copy.GetTransform().LocalPosition(), (Vector3{2, -2, 0}));
  // The copy must not make a shadow of its own, or shadows would nest.
  EXPECT_EQ(copy.GetTransform().ChildCount(), 0);
}

TEST_F(SmallComponentsTest, TrailGoesToTheBackgroundLayer) {
  GameObject& arrow = GameObject::Create("Arrow");
  auto& trail = arrow.AddComponent<engine::TrailRenderer>();
  auto& sort = arrow.AddComponent<qv::TrailSortScript>();
  // The script works on the renderer it is handed. The order comes from _Sort, while the layer
  // name is the script's own choice.
  sort.trail = &trail;
  sort._Sort = -3;
  RunFrames(1);
  EXPECT_EQ(trail.SortingLayerName(), "Background");
  EXPECT_EQ(trail.SortingOrder(), -3);
}

TEST_F(SmallComponentsTest, ScreenButtonsMakeTheirTemplateUnderTheRootAndCloseTheirSender) {
  // Static because the callback below captures nothing and so can't reach a local variable.
  static engine::Ref<GameObject> root;
  root = &engine::UiRoot::Create("UI Root").GetGameObject();
  qv::MyUtil::RegisterMainUI(qv::MyUtil::MainUIOwner::LobbyMainUI, []() -> std::optional<GameObject*> {
    // An empty optional reports that there is no main UI. The Reset at the end of the test puts
    // the callback in this state.
    if (!root) return std::nullopt;
    return root.Get();
  });
  engine::Resources::Register("UI/Test/PopupUI", [] { return &GameObject::Create("PopupUI"); });
  GameObject& holder = GameObject::Create("Holder");
  auto& buttons = holder.AddComponent<qv::MyButtonScript>();
  buttons.MakePrefabs("UI/Test/PopupUI", &holder);
  engine::Transform* made = holder.GetTransform().Find("PopupUI(Clone)");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->LocalScale(), Vector3::One());
  // Taken before the call that destroys the sender, so its end can be seen as a null Ref.
  engine::Ref<GameObject> old = &made->GetGameObject();
  buttons.MakePrefabsToMainUIWithDestroyUI("UI/Test/PopupUI", old.Get());
  EXPECT_NE(root->GetTransform().Find("PopupUI(Clone)"), nullptr);
  EXPECT_EQ(old.Get(), nullptr);
  root.Reset();
}

TEST_F(SmallComponentsTest, SamePositionMovesItsTargetByTheDisplacementMirroredOnRequest) {
  GameObject& mover = GameObject::Create("Mover");
  mover.GetTransform().SetPosition({5, 5, 0});
  GameObject& target = GameObject::Create("Target");
  GameObject& mirror = GameObject::Create("Mirror");
  // Added after the mover is put at (5, 5, 0), which becomes the start that displacement is
  // measured from. Moving to (7, 4, 0) gives (2, -1, 0), and the target, left at the origin, ends
  // there.
  auto& link = mover.AddComponent<qv::SetSamePosition>();
  link._Target = &target.GetTransform();
  mover.GetTransform().SetPosition({7, 4, 0});
  RunFrames(1);
  EXPECT_EQ(target.GetTransform().Position(), (Vector3{2, -1, 0}));
  link._Target = &mirror.GetTransform();
  // The mover stands still during this frame, yet the mirror gets the full (-2, 1, 0).
  // Displacement thus counts from the start position, not from the previous frame.
  link._Revert = true;
  RunFrames(1);
  EXPECT_EQ(mirror.GetTransform().Position(), (Vector3{-2, 1, 0}));
}

}  // namespace
