/*
 * Moves a factor between 0 and 1 frame by frame and hands it to the Apply of a position, scale,
 * rotation, alpha or colour tween. Update spends the delay first, steps the factor, treats the
 * ends by style, samples, and runs onFinished when a Once tween is done. The Begin functions reuse
 * or add the object's tween, read its start from the object and play forward. Prepare sets only
 * duration and style, so a reused tween keeps its curve and delay.
 */
#include "engine/ui/Tween.h"

#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/time/Time.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace {
struct CurrentTween {
  Ref<Tweener> tween;
};

// The object's tween of that type, made when missing; set to run from the current value.
template <class T>
T& Prepare(GameObject& object, float duration) {
  T* tween = object.GetComponent<T>();
  if (!tween) tween = &object.AddComponent<T>();
  tween->duration = duration;
  tween->style = Tweener::Style::Once;
  return *tween;
}
}  // namespace

Tweener* Tweener::Current() { return Engine::Current().Service<CurrentTween>().tween.Get(); }

void Tweener::Play(bool forward) {
  forward_ = forward;
  // Negative after a finished run, so the delay is armed again; in mid-run it is 0, and Play only
  // sets the direction.
  if (delayLeft_ < 0.0f) delayLeft_ = delay;
  playing_ = true;
}

void Tweener::ResetToBeginning() {
  factor_ = forward_ ? 0.0f : 1.0f;
  delayLeft_ = delay;
  // Applied at once, so the object shows the start value while the delay runs.
  Sample(factor_);
}

void Tweener::Sample(float factor) {
  factor = Mathf::Clamp01(factor);
  // The curve's result is not clamped, so it may overshoot; the Apply methods interpolate
  // unclamped to follow it.
  Apply(curve ? curve(factor) : factor);
}

void Tweener::OnEnable() {
  if (!playOnEnable) return;
  forward_ = true;
  ResetToBeginning();
  playing_ = true;
}

void Tweener::Update() {
  if (!playing_) return;
  float dt = ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime;
  if (delayLeft_ > 0.0f) {
    delayLeft_ -= dt;
    if (delayLeft_ > 0.0f) return;
    // With 0.1 left and a frame of 0.25, the motion gets 0.15.
    dt = -delayLeft_;  // what is left of this frame after the delay
    delayLeft_ = 0.0f;
  }
  delayLeft_ = 0.0f;
  float step = duration > 0.0f ? dt / duration : 1.0f;
  factor_ += forward_ ? step : -step;
  bool finished = false;
  if (style == Style::Once) {
    // A hair short of the end counts as the end, so float sums of frame times finish on time.
    if (forward_ ? factor_ >= 1.0f - 1e-5f : factor_ <= 1e-5f) {
      factor_ = Mathf::Clamp01(factor_);
      finished = true;
    }
  } else if (style == Style::Loop) {
    // 1.25 wraps to 0.25 and, played backwards, -0.25 wraps to 0.75.
    if (factor_ > 1.0f) factor_ -= std::floor(factor_);
    if (factor_ < 0.0f) factor_ += std::ceil(-factor_);
  } else {
    // Reflects at the ends: 1.25 becomes 0.75 and the direction turns. A long frame may reflect
    // more than once: 2.25 gives -0.25, then 0.25, going the first way again.
    while (factor_ > 1.0f || factor_ < 0.0f) {
      factor_ = factor_ > 1.0f ? 2.0f - factor_ : -factor_;
      forward_ = !forward_;
    }
  }
  Sample(factor_);
  if (!finished) return;
  // Set before the handlers run, so that a Play from onFinished starts a new run with its delay.
  playing_ = false;
  delayLeft_ = -1.0f;
  Ref<Tweener>& current = Engine::Current().Service<CurrentTween>().tween;
  Ref<Tweener> previous = current;
  current = Ref<Tweener>(this);
  onFinished.Invoke();
  current = previous;
}

void TweenPosition::Apply(float t) {
  Vector3 p = Vector3::LerpUnclamped(from, to, t);
  if (worldSpace) GetTransform().SetPosition(p);
  else GetTransform().SetLocalPosition(p);
}

TweenPosition& TweenPosition::Begin(GameObject& object, float duration, Vector3 to, bool worldSpace) {
  TweenPosition& tween = Prepare<TweenPosition>(object, duration);
  tween.worldSpace = worldSpace;
  tween.from = worldSpace ? object.GetTransform().Position() : object.GetTransform().LocalPosition();
  tween.to = to;
  // The direction comes first, as ResetToBeginning picks the starting end by it; from, to and
  // worldSpace must be set by then too, since it samples at once.
  tween.PlayForward();
  tween.ResetToBeginning();
  return tween;
}

void TweenScale::Apply(float t) { GetTransform().SetLocalScale(Vector3::LerpUnclamped(from, to, t)); }

TweenScale& TweenScale::Begin(GameObject& object, float duration, Vector3 to) {
  TweenScale& tween = Prepare<TweenScale>(object, duration);
  tween.from = object.GetTransform().LocalScale();
  tween.to = to;
  tween.PlayForward();
  tween.ResetToBeginning();
  return tween;
}

// Each angle is interpolated as a plain number, so 350 to 10 turns back through 180 instead of
// ahead by 20 degrees.
void TweenRotation::Apply(float t) { GetTransform().SetLocalEulerAngles(Vector3::LerpUnclamped(from, to, t)); }

TweenRotation& TweenRotation::Begin(GameObject& object, float duration, Vector3 to) {
  TweenRotation& tween = Prepare<TweenRotation>(object, duration);
  tween.from = object.GetTransform().LocalEulerAngles();
  tween.to = to;
  tween.PlayForward();
  tween.ResetToBeginning();
  return tween;
}

void TweenAlpha::Apply(float t) {
  float a = Mathf::LerpUnclamped(from, to, t);
  if (Widget* w = GetComponent<Widget>()) w->SetAlpha(a);
  else if (Panel* p = GetComponent<Panel>()) p->SetAlpha(a);
}

TweenAlpha& TweenAlpha::Begin(GameObject& object, float duration, float to) {
  TweenAlpha& tween = Prepare<TweenAlpha>(object, duration);
  // The same order as in Apply, widget before panel, so the start is read from what will be
  // changed.
  if (Widget* w = object.GetComponent<Widget>()) tween.from = w->Alpha();
  else if (Panel* p = object.GetComponent<Panel>()) tween.from = p->Alpha();
  tween.to = to;
  tween.PlayForward();
  tween.ResetToBeginning();
  return tween;
}

void TweenColor::Apply(float t) {
  Color c(Mathf::LerpUnclamped(from.r, to.r, t), Mathf::LerpUnclamped(from.g, to.g, t),
          Mathf::LerpUnclamped(from.b, to.b, t), Mathf::LerpUnclamped(from.a, to.a, t));
  if (Widget* w = GetComponent<Widget>()) w->SetColor(c);
}

TweenColor& TweenColor::Begin(GameObject& object, float duration, Color to) {
  TweenColor& tween = Prepare<TweenColor>(object, duration);
  if (Widget* w = object.GetComponent<Widget>()) tween.from = w->GetColor();
  tween.to = to;
  tween.PlayForward();
  tween.ResetToBeginning();
  return tween;
}

}  // namespace engine
