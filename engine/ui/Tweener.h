#pragma once

#include <functional>

#include "engine/object/GameObject.h"
#include "engine/ui/Handlers.h"

namespace engine {

// Easing curves: maps 0..1 to the share of the way from `from` to `to`.
struct TweenCurve {
  static float Linear(float t) { return t; }
  static float EaseIn(float t) { return t * t; }
  static float EaseOut(float t) { return t * (2.0f - t); }
  static float EaseInOut(float t) { return t * t * (3.0f - 2.0f * t); }
  static float EaseInCubic(float t) { return t * t * t; }
  static float EaseOutCubic(float t) {
    const float u = 1.0f - t;
    return 1.0f - u * u * u;
  }
};

// A change of one value over time. It waits `delay`, then runs `duration` seconds (real time,
// or game time without ignoreTimeScale) forward from `from` to `to`, or in reverse. Once: stops at
// the end and calls onFinished; Loop starts over; PingPong turns round at each end. With
// playOnEnable, every time the object is shown again it starts over from the beginning.
class Tweener : public Component {
 public:
  enum class Style { Once, Loop, PingPong };

  float duration = 1.0f;
  float delay = 0.0f;
  Style style = Style::Once;
  // UI motion runs in real time by default, so screens over a paused game still move.
  bool ignoreTimeScale = true;
  bool playOnEnable = false;
  std::function<float(float)> curve = TweenCurve::Linear;
  HandlerList onFinished;

  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  void Play(bool forward);
  // Back to the start of the current direction (from, or to when reversed), delay included,
  // and the value shown at once. Does not start or stop playing.
  void ResetToBeginning();
  // Shows the value at a share of the way (0: from, 1: to).
  void Sample(float factor);
  void Stop() { playing_ = false; }

  float Factor() const { return factor_; }
  bool IsPlaying() const { return playing_; }
  bool IsForward() const { return forward_; }
  // The tween whose finish handlers are running.
  static Tweener* Current();

  void OnEnable() override;
  void Update() override;

 protected:
  virtual void Apply(float t) = 0;
  // The object's tween of that type, made when missing, set to run once for `seconds`.
  template <class T>
  static T& Prepare(GameObject& object, float seconds) {
    T* tween = object.GetComponent<T>();
    if (!tween) tween = &object.AddComponent<T>();
    tween->duration = seconds;
    tween->style = Style::Once;
    return *tween;
  }

 private:
  float factor_ = 0.0f;
  float delayLeft_ = -1.0f;  // < 0: not yet started from the beginning
  bool forward_ = true;
  bool playing_ = false;
};

}  // namespace engine
