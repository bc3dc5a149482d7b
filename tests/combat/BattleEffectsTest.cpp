/*
 * Advances short-lived combat visuals by frames or seconds and reads their state afterwards:
 * damage and heal labels, camera shake, a tombstone, a shout bubble and the weapon's hit shape.
 * The fixture hangs one ShakeCamera on the main camera and records where the camera rests; the
 * shake tests measure travel from that point and check that the camera returns to it. Timed
 * expectations sample just before and just after the moment of change, so the amounts passed to
 * RunSeconds matter as much as the assertions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "combat/CharShout.h"
#include "combat/DamageLabel.h"
#include "combat/HpLabel.h"
#include "combat/PlayerWeaponAni.h"
#include "combat/ShakeCamera.h"
#include "combat/TombStone.h"
#include "combat/Weapon.h"
#include "engine/log/LogCapture.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Localization.h"
#include "engine/render/Animator.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiCamera.h"
#include "tests/battle/BattleSceneFixture.h"

namespace qv {
namespace {

class BattleEffects : public BattleSceneTest {
 protected:
  void SetUp() override {
    BattleSceneTest::SetUp();
    engine::Localization::Load(std::filesystem::path(std::getenv("QV_DATA_DIR")) /
                               engine::Localization::kFolder);
    HpLabel::RegisterTemplates();
    TombStone::RegisterTemplates();
    camera_ = engine::Camera::Main();
    // One frame runs between adding the shaker and reading origin_, so origin_ is the resting
    // position with the component already in place and no shake requested.
    shaker_ = &camera_->GetGameObject().AddComponent<ShakeCamera>();
    RunFrames(1);
    origin_ = shaker_->GetTransform().LocalPosition();
  }
  static float Distance(engine::Vector3 a, engine::Vector3 b) {
    const engine::Vector3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  }
  // Frames until the shake ends, and the farthest the camera moved meanwhile.
  std::pair<int, float> ShakeUntilDone(int limit = 600) {
    float farthest = 0.0f;
    // A frame runs before the flag is read, because a fresh request only raises Shaking during the
    // next frame. Reading the flag first would report a shake that had not begun as finished.
    for (int frame = 1; frame <= limit; ++frame) {
      RunFrames(1);
      // Measured before the early return, so the frame in which the shake ends counts too.
      farthest = std::max(farthest, Distance(shaker_->GetTransform().LocalPosition(), origin_));
      if (!shaker_->Shaking) return {frame, farthest};
    }
    // A shake still running at the limit gives -1, which fails the callers' lower bounds on the
    // frame count.
    return {-1, farthest};
  }
  // The label comes from the UI pool, so after a Despawn the next call may return the very same
  // object.
  DamageLabel& SpawnDamageLabel() {
    engine::GameObject* object =
        engine::ObjectPool::Find(MainSceneMgr::kUIPoolName)->Spawn(Unit::kDamageLabel);
    return *object->GetComponent<DamageLabel>();
  }

  engine::Camera* camera_ = nullptr;
  ShakeCamera* shaker_ = nullptr;
  engine::Vector3 origin_;
};

TEST_F(BattleEffects, DamageNumbersAndTheHealText) {
  engine::GameObject& over = engine::GameObject::Create("Over");
  DamageLabel& plain = SpawnDamageLabel();
  plain.SetDamageLabel(12345, engine::Color::White(), over);
  EXPECT_EQ(plain._NormalDamageLabel->Text(), "- 12,345");
  EXPECT_TRUE(plain._Normal->ActiveSelf());
  EXPECT_FALSE(plain._Critical->ActiveSelf());
  DamageLabel& critical = SpawnDamageLabel();
  // The fourth argument selects the critical look: the number goes to its own label, the title
  // takes the colour and the normal half is switched off.
  critical.SetDamageLabel(30, engine::Color::Red(), over, true);
  EXPECT_EQ(critical._CriticalDamageLabel->Text(), "- 30");
  EXPECT_EQ(critical._CriticalTitle->GetColor(), engine::Color::Red());
  EXPECT_FALSE(critical._Normal->ActiveSelf());

  // The label destroys itself when its time is up. The Ref turns false at that point, where a raw
  // pointer would be left dangling.
  engine::Ref<engine::GameObject> heal = engine::Instantiate(HpLabel::kPath);
  heal->GetComponent<HpLabel>()->SetHpText(1500, over);
  EXPECT_EQ(heal->GetComponent<HpLabel>()->_Text->Text(), "HP +1500");
  RunSeconds(HpLabel::kShowSeconds + 0.1);
  EXPECT_FALSE(heal);
}

// The first use would end at 1.0 s. It is released at 0.5 s and reused at once, so the check after
// another 0.7 s falls at 1.2 s overall but only 0.7 s into the second use. A timer left over from
// the first use would have hidden the label by then; 0.4 s later the second use has run 1.1 s and
// must be over.
TEST_F(BattleEffects, ALabelReusedEarlyKeepsItsFullSecond) {
  engine::GameObject& over = engine::GameObject::Create("Over");
  DamageLabel& label = SpawnDamageLabel();
  label.SetDamageLabel(5, engine::Color::White(), over);
  RunSeconds(0.5);
  label.Despawn();
  EXPECT_FALSE(label.GetGameObject().ActiveSelf());
  DamageLabel& again = SpawnDamageLabel();
  // Without the same object coming back, nothing left over from the first use could be seen, so
  // the test stops here.
  ASSERT_EQ(&again, &label);
  again.SetDamageLabel(7, engine::Color::White(), over);
  RunSeconds(0.7);
  EXPECT_TRUE(again.GetGameObject().ActiveSelf()) << "the first use's second must not end the next";
  RunSeconds(0.4);
  EXPECT_FALSE(again.GetGameObject().ActiveSelf());
}

TEST_F(BattleEffects, ShakeRequests) {
  // Just past the right edge, and inside.
  const engine::Vector3 edge = camera_->ViewportToWorldPoint({1.0f, 0.5f, 10.0f});
  // Confirms the premise: a viewport x of 1 or more is outside the view, and a shake requested
  // from there is dropped.
  ASSERT_GE(camera_->WorldToViewportPoint(edge).x, 1.0f);
  shaker_->StartShake(10.0f, edge);
  RunFrames(1);
  EXPECT_FALSE(shaker_->Shaking);
  shaker_->StartShake(10.0f, camera_->ViewportToWorldPoint({0.5f, 0.5f, 10.0f}));
  RunFrames(1);
  EXPECT_TRUE(shaker_->Shaking);
  // Runs the shake out, since a request made during a shake follows different rules.
  ShakeUntilDone();

  // Two in one frame: one shake with the later power.
  shaker_->StartShake(2.0f);
  shaker_->StartShake(50.0f);
  auto [frames, farthest] = ShakeUntilDone();
  EXPECT_FLOAT_EQ(shaker_->shakePower, 50.0f);
  // A larger shakePower moves the camera less: 50 keeps it within 0.02 units, while 0.1 further
  // down carries it more than 1 unit away.
  EXPECT_LE(farthest, 0.02f);
  EXPECT_GT(frames, 0);
  EXPECT_EQ(shaker_->GetTransform().LocalPosition(), origin_);

  shaker_->StartShake(0.1f);
  EXPECT_GT(ShakeUntilDone().second, 1.0f);

  // The first argument is the power in both calls. Zero and negative powers are refused, with one
  // log line for each request.
  engine::LogCapture log;
  shaker_->StartShake(0.0f);
  shaker_->StartShakeWithTime(-1.0f, 1.0f);
  RunFrames(2);
  EXPECT_FALSE(shaker_->Shaking);
  EXPECT_EQ(log.Count("shakes nothing"), 2);
}

TEST_F(BattleEffects, ARequestDuringAShakeIsTakenOverAndTheEditorTimeComesBack) {
  const float editor = shaker_->shakeTime;
  shaker_->StartShake(10.0f);
  RunFrames(2);
  shaker_->StartShakeWithTime(3.0f, 1.0f);
  // Goes past the time the first shake would have lasted. Still shaking, now with power 3, shows
  // that the second request took over with its own 1 s, of which fewer than 60 frames are left at
  // 60 frames a second.
  RunSeconds(editor + 0.2);
  EXPECT_TRUE(shaker_->Shaking);
  EXPECT_FLOAT_EQ(shaker_->shakePower, 3.0f);
  const int left = ShakeUntilDone().first;
  EXPECT_GT(left, 0);
  EXPECT_LT(left, 60);
  // The timed request borrows shakeTime only for its own shake. The plain request that follows
  // therefore lasts the editor time again, within three frames.
  EXPECT_FLOAT_EQ(shaker_->shakeTime, editor);
  shaker_->StartShake(10.0f);
  const int frames = ShakeUntilDone().first;
  EXPECT_NEAR(frames, editor * 60.0f, 3.0f);

  // Started at once during a shake: the running one is restarted, the camera restored once.
  shaker_->StartShake(10.0f);
  RunFrames(5);
  // Five frames are already spent, more than the three-frame tolerance, so the count has to start
  // afresh. Returning exactly to origin_ shows that the restart did not take a displaced position
  // as the one to restore.
  shaker_->DoShake();
  EXPECT_NEAR(ShakeUntilDone().first, editor * 60.0f, 3.0f);
  EXPECT_EQ(shaker_->GetTransform().LocalPosition(), origin_);
}

TEST_F(BattleEffects, TheWidgetCameraShakerLeavesTheBattleOne) {
  engine::GameObject& widgetCamera = engine::GameObject::Create("UiCam");
  // The UiCamera goes on before the shaker, so it is already present when the second ShakeCamera
  // is added and must not replace the shared _myShakeCam.
  widgetCamera.AddComponent<engine::UiCamera>();
  widgetCamera.AddComponent<ShakeCamera>();
  EXPECT_EQ(ShakeCamera::_myShakeCam.Get(), shaker_);
}

TEST_F(BattleEffects, TombStoneStandsOneSecond) {
  engine::GameObject* stone = engine::Instantiate(TombStone::kPath, engine::Vector3{2, 0, 2});
  TombStone& tomb = *stone->GetComponent<TombStone>();
  // Samples at 0.9 s and 1.1 s bracket the one second. Afterwards only the icon and the collider
  // are off; the stone object itself still exists.
  RunSeconds(0.9);
  EXPECT_TRUE(tomb.Icon->ActiveSelf());
  EXPECT_TRUE(stone->GetComponent<engine::SphereCollider>()->Enabled());
  RunSeconds(0.2);
  EXPECT_FALSE(tomb.Icon->ActiveSelf());
  EXPECT_FALSE(stone->GetComponent<engine::SphereCollider>()->Enabled());
}

TEST_F(BattleEffects, ShoutOutlineTakesTheTextOnce) {
  engine::GameObject& bubble = engine::GameObject::Create("Shout");
  // The bubble is built while inactive, so its first activation happens with the text in place.
  // That activation copies the text to the four stroke labels; later ones do not, so SetText
  // reaches the main label alone.
  bubble.SetActive(false);
  CharShout& shout = CharShout::Build(bubble, "Once more!");
  bubble.SetActive(true);
  RunFrames(1);
  ASSERT_EQ(shout._StrokeTextList.size(), 4u);
  for (const auto& stroke : shout._StrokeTextList) EXPECT_EQ(stroke->Text(), "Once more!");
  shout.SetText("Again");
  bubble.SetActive(false);
  bubble.SetActive(true);
  RunFrames(1);
  EXPECT_EQ(shout._MainText->Text(), "Again");
  for (const auto& stroke : shout._StrokeTextList) EXPECT_EQ(stroke->Text(), "Once more!");
}

TEST_F(BattleEffects, WeaponShapesTheUnitsHitBoxAndSwingsByItsStates) {
  Unit& unit = MakeUnit(MyCharType::Player, 100);
  engine::GameObject& model = engine::GameObject::Create("Weapon_000001");
  // The model stays inactive until the animator states, the attack list and the "Hit" child are
  // complete, because activation uses them: it hides the shape and starts an attack state. With a
  // single entry in _AniList the chosen state is certain.
  model.SetActive(false);
  engine::Animator& animator = model.AddComponent<engine::Animator>();
  animator.AddState("Idle", 1.0f, true);
  animator.AddState("Attack_01", 0.2f);
  PlayerWeaponAni& swing = model.AddComponent<PlayerWeaponAni>();
  swing._AniList = {"Attack_01"};
  engine::GameObject& shape = engine::GameObject::Create("Hit", &model);
  shape.GetTransform().SetLocalPosition({0.3f, 0.2f, 1.5f});
  shape.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
  Weapon& weapon = model.AddComponent<Weapon>();
  model.SetActive(true);
  EXPECT_FALSE(shape.ActiveSelf());
  EXPECT_EQ(animator.CurrentState(), "Attack_01");

  weapon.StartRoutine("SetTrigger", weapon.SetTrigger(&unit));
  // The unit's _HitObj takes the shape's x, y and scale, but its z is flattened from 1.5 to 0. The
  // shape is only read: it stays under the model and stays hidden.
  RunSeconds(0.15);
  const engine::Vector3 local = unit._HitObj->LocalPosition();
  EXPECT_NEAR(local.x, 0.3f, 1e-4f);
  EXPECT_NEAR(local.y, 0.2f, 1e-4f);
  EXPECT_FLOAT_EQ(local.z, 0.0f);
  EXPECT_FLOAT_EQ(unit._HitObj->LocalScale().x, 2.0f);
  EXPECT_EQ(shape.GetTransform().Parent(), &model.GetTransform());
  EXPECT_FALSE(shape.ActiveSelf());

  engine::LogCapture log;
  // With the list empty, two activations produce one log line, so the complaint is not repeated
  // each time the weapon is shown.
  swing._AniList.clear();
  model.SetActive(false);
  model.SetActive(true);
  model.SetActive(false);
  model.SetActive(true);
  EXPECT_EQ(log.Count("no animator or attack states"), 1);
}

}  // namespace
}  // namespace qv
