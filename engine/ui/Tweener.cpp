/*
 * Advances a tween each frame by moving a factor between 0 and 1 and handing the curve's result to
 * the subclass's Apply. Play sets the direction and arms the delay, Update spends the delay and
 * then moves the factor, and Sample shows it. A negative delayLeft_ means the next Play must wait
 * the delay again.
 */
#include "engine/ui/Tweener.h"

#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
struct CurrentTween {
  Ref<Tweener> tween;
};
}  // namespace

Tweener* Tweener::Current() { return Engine::Current().Service<CurrentTween>().tween.Get(); }

void Tweener::Play(bool forward) {
  forward_ = forward;
  // A tween stopped midway keeps what is left of its delay and resumes where it was.
  if (delayLeft_ < 0.0f) delayLeft_ = delay;
  playing_ = true;
}

void Tweener::ResetToBeginning() {
  factor_ = forward_ ? 0.0f : 1.0f;
  delayLeft_ = delay;
  Sample(factor_);
}

void Tweener::Sample(float factor) {
  factor = Mathf::Clamp01(factor);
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
    // With 0.1 s of delay left and a 0.25 s frame, 0.15 s goes into motion.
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
    if (factor_ > 1.0f) factor_ -= std::floor(factor_);
    if (factor_ < 0.0f) factor_ += std::ceil(-factor_);
  } else {
    while (factor_ > 1.0f || factor_ < 0.0f) {
      // Mirrors the overshoot: going forward, 1.3 becomes 0.7 going backward.
      factor_ = factor_ > 1.0f ? 2.0f - factor_ : -factor_;
      forward_ = !forward_;
    }
  }
  Sample(factor_);
  if (!finished) return;
  // State is settled before the handlers run, so one of them may restart this tween.
  playing_ = false;
  delayLeft_ = -1.0f;
  Ref<Tweener>& current = Engine::Current().Service<CurrentTween>().tween;
  Ref<Tweener> previous = current;
  current = Ref<Tweener>(this);
  onFinished.Invoke();
  current = previous;
}

}  // namespace engine
