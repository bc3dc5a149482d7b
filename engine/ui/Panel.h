#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Math.h"
#include "engine/ui/UiRect.h"

namespace engine {

// A group of widgets with its own alpha and a depth that orders it among other panels. A
// clipping panel (a scroll view's) shows and takes touches only inside its clip rectangle,
// given around the panel's position; the clip offset keeps the rectangle in place while a
// scroll view moves the panel.
class Panel : public Component {
 public:
  int Depth() const { return depth_; }
  void SetDepth(int depth) { depth_ = depth; }
  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha) { alpha_ = alpha; }
  float FinalAlpha() const;

  bool Clips() const { return clips_; }
  void SetClipping(Vector2 size, Vector2 center = {});
  void SetNoClipping() { clips_ = false; }
  Vector2 ClipOffset() const { return clipOffset_; }
  void SetClipOffset(Vector2 offset) { clipOffset_ = offset; }
  // The clip rectangle in the root's space (meaningful only when it clips).
  UiRect ClipRect() const;

  // False when a clipping panel on or above the object hides this rectangle or point.
  static bool ShowsRect(const GameObject& object, const UiRect& rect);
  static bool ShowsPoint(const GameObject& object, Vector2 rootPoint);

 private:
  int depth_ = 0;
  float alpha_ = 1.0f;
  bool clips_ = false;
  Vector2 clipSize_;
  Vector2 clipCenter_;
  Vector2 clipOffset_;
};

}  // namespace engine
