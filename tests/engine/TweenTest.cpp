/*
 * Checks tweens by running simulated seconds and reading the transform or sprite they drive. The
 * tests cover time scale, delay, reverse play, easing, ping-pong, replay on enable, and the Begin
 * helpers that start from the present value. A tween is configured through its fields after
 * AddComponent and then started, so a setting that acts on enabling needs a later enable to take
 * effect.
 */
#include <gtest/gtest.h>

#include "engine/time/Time.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenColor.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenRotation.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/Tweener.h"
#include "tests/engine/UiFixture.h"

using namespace engine;
using enginetest::UiTest;

namespace {
class FinishCounter : public Component {
 public:
  void Done() {
    ++count;
    // Current() is read inside the callback, because it identifies the tween whose finish is being
    // reported.
    who = Tweener::Current();
  }
  int count = 0;
  Tweener* who = nullptr;
};
}  // namespace

TEST_F(UiTest, TweenTimingFollowsTheTimeScaleUnlessIgnored) {
  struct Case {
    float timeScale;
    bool ignore;
    bool finishedAfterOneSecond;
  };
  // The pairs separate the two clocks: a nearly stopped or fully stopped game must hold back a
  // normal tween but not one that ignores the scale.
  const Case cases[] = {
      {1.0f, false, true}, {0.0001f, false, false}, {0.0001f, true, true}, {0.0f, true, true}};
  for (const Case& c : cases) {
    Time::timeScale = c.timeScale;
    GameObject& o = GameObject::Create("Moving", &Root());
    FinishCounter& counter = o.AddComponent<FinishCounter>();
    TweenPosition& tween = o.AddComponent<TweenPosition>();
    tween.from = {0, 0, 0};
    tween.to = {100, 0, 0};
    tween.duration = 1.0f;
    tween.ignoreTimeScale = c.ignore;
    tween.onFinished.Add(&counter, &FinishCounter::Done);
    tween.ResetToBeginning();
    tween.PlayForward();

    RunSeconds(0.5);
    float half = o.GetTransform().LocalPosition().x;
    RunSeconds(0.5);
    float x = o.GetTransform().LocalPosition().x;
    if (c.finishedAfterOneSecond) {
      EXPECT_NEAR(half, 50.0f, 1.0f) << c.timeScale;
      EXPECT_FLOAT_EQ(x, 100.0f) << c.timeScale;
      EXPECT_EQ(counter.count, 1);
      EXPECT_EQ(counter.who, &tween);
      EXPECT_FALSE(tween.IsPlaying());
    } else {
      // One real second at scale 0.0001 is 0.0001 s of tween time, which is about 0.01 of the 100
      // units: barely started, but not stuck at zero.
      EXPECT_LT(x, 0.02f);
      EXPECT_GT(x, 0.0f);
      EXPECT_EQ(counter.count, 0);
      EXPECT_TRUE(tween.IsPlaying());
    }
    Destroy(&o);
    RunFrames(1);
  }
  Time::timeScale = 1.0f;
}

TEST_F(UiTest, TweenDelayReverseCurveAndPingPong) {
  GameObject& o = GameObject::Create("Icon", &Root());
  Sprite& sprite = o.AddComponent<Sprite>();
  TweenAlpha& alpha = o.AddComponent<TweenAlpha>();
  alpha.from = 1.0f;
  alpha.to = 0.0f;
  alpha.duration = 0.5f;
  alpha.delay = 0.5f;
  alpha.PlayForward();
  RunSeconds(0.4);
  EXPECT_FLOAT_EQ(sprite.Alpha(), 1.0f);  // still waiting
  RunSeconds(0.35);
  // At 0.75 s the 0.5 s delay has passed and 0.25 s of the 0.5 s fade has run, so alpha is
  // half-way.
  EXPECT_NEAR(sprite.Alpha(), 0.5f, 0.05f);
  RunSeconds(0.3);
  EXPECT_FLOAT_EQ(sprite.Alpha(), 0.0f);
  alpha.PlayReverse();  // back again, after the delay once more
  // Delay and fade take 1.0 s together; the extra 0.05 s makes sure the end is reached.
  RunSeconds(1.05);
  EXPECT_FLOAT_EQ(sprite.Alpha(), 1.0f);
  EXPECT_FALSE(alpha.IsForward());

  TweenScale& scale = o.AddComponent<TweenScale>();
  scale.from = {1, 1, 1};
  scale.to = {2, 2, 2};
  scale.duration = 1.0f;
  scale.curve = TweenCurve::EaseIn;
  scale.style = Tweener::Style::PingPong;
  scale.ResetToBeginning();
  scale.PlayForward();
  RunSeconds(0.5);
  EXPECT_NEAR(o.GetTransform().LocalScale().x, 1.25f, 0.02f);  // eased: 0.5 squared
  RunSeconds(1.0);
  // At 1.5 s the tween is half-way through its return leg, so the factor is again 0.5, and 1 +
  // 0.25 gives 1.25.
  EXPECT_NEAR(o.GetTransform().LocalScale().x, 1.25f, 0.02f);  // on its way back
  EXPECT_TRUE(scale.IsPlaying());

  TweenColor& colour = TweenColor::Begin(o, 0.0f, Color::Red());
  RunFrames(1);
  EXPECT_EQ(sprite.GetColor(), Color::Red());  // no duration: at once
  EXPECT_FALSE(colour.IsPlaying());
}

TEST_F(UiTest, TweenSetToPlayOnEnableReplaysWhenShownAgain) {
  GameObject& panel = GameObject::Create("Popup", &Root());
  GameObject& box = GameObject::Create("Box", &panel);
  TweenScale& pop = box.AddComponent<TweenScale>();
  pop.from = {0, 0, 0};
  pop.to = {1, 1, 1};
  pop.duration = 0.25f;
  pop.playOnEnable = true;
  TweenRotation& spin = box.AddComponent<TweenRotation>();
  spin.from = {0, 0, 0};
  spin.to = {0, 0, 90};
  spin.duration = 0.25f;  // not set to replay

  pop.SetEnabled(false);
  // playOnEnable was set after the component had been added, so switching it off and on provides
  // an enable that sees the flag.
  pop.SetEnabled(true);  // counts as shown
  spin.PlayForward();
  RunSeconds(0.3);
  EXPECT_FLOAT_EQ(box.GetTransform().LocalScale().x, 1.0f);
  EXPECT_NEAR(box.GetTransform().LocalEulerAngles().z, 90.0f, 1e-3);

  panel.SetActive(false);
  panel.SetActive(true);
  // No frame has run since SetActive, so the start value must be applied during the enable itself;
  // otherwise the popup would show at full size for a moment.
  EXPECT_FLOAT_EQ(box.GetTransform().LocalScale().x, 0.0f);  // back to the start at once
  EXPECT_TRUE(pop.IsPlaying());
  // Without the flag a finished tween stays finished, and its 90 degrees remain in place.
  EXPECT_FALSE(spin.IsPlaying());
  RunSeconds(0.125);
  EXPECT_NEAR(box.GetTransform().LocalScale().x, 0.5f, 0.05f);
  RunSeconds(0.2);
  EXPECT_FLOAT_EQ(box.GetTransform().LocalScale().x, 1.0f);
  EXPECT_NEAR(box.GetTransform().LocalEulerAngles().z, 90.0f, 1e-3);
}

TEST_F(UiTest, TweenBeginStartsFromTheCurrentValue) {
  GameObject& o = GameObject::Create("Grid", &Root());
  o.GetTransform().SetLocalPosition({10, 20, 0});
  TweenPosition& tween = TweenPosition::Begin(o, 1.0f, {10, 220, 0});
  RunSeconds(0.5);
  // Half-way from the 20 found at the start to 220 is 120.
  EXPECT_NEAR(o.GetTransform().LocalPosition().y, 120.0f, 2.0f);
  tween.ResetToBeginning();
  // Begin stored the position it found as the start, so resetting goes back to 20 and is applied
  // without waiting for a frame.
  EXPECT_FLOAT_EQ(o.GetTransform().LocalPosition().y, 20.0f);
  EXPECT_EQ(o.GetComponents<TweenPosition>().size(), 1u);
  TweenPosition::Begin(o, 1.0f, {0, 0, 0});
  EXPECT_EQ(o.GetComponents<TweenPosition>().size(), 1u);  // the same tween reused

  // World space.
  o.GetTransform().SetLocalPosition({0, 0, 0});
  Root().GetTransform().SetPosition({5, 0, 0});
  TweenPosition::Begin(o, 0.1f, {50, 0, 0}, true);
  RunSeconds(0.2);
  EXPECT_FLOAT_EQ(o.GetTransform().Position().x, 50.0f);
  // The target was given in world space, so the root's offset of 5 is taken off: 50 - 5 = 45.
  EXPECT_FLOAT_EQ(o.GetTransform().LocalPosition().x, 45.0f);
}
