#pragma once

#include "engine/object/Color.h"
#include "engine/object/GameObject.h"
#include "engine/object/Math.h"

namespace engine {

class Panel;
class UiRoot;

// An axis-aligned rectangle in a UI root's space (virtual pixels).
struct UiRect {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  bool Contains(Vector2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
  Vector2 Center() const { return {(xMin + xMax) * 0.5f, (yMin + yMax) * 0.5f}; }
  float Width() const { return xMax - xMin; }
  float Height() const { return yMax - yMin; }
  bool Overlaps(const UiRect& o) const {
    return xMin <= o.xMax && o.xMin <= xMax && yMin <= o.yMax && o.yMin <= yMax;
  }
};

// Base of everything the UI draws: a colour (its alpha is the widget's alpha), a depth that
// orders widgets within their panel, and a size in virtual pixels around the object's position.
// Rotation is not taken into account for rectangles.
class Widget : public Component {
 public:
  int Depth() const { return depth_; }
  void SetDepth(int depth) { depth_ = depth; }
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  float Alpha() const { return color_.a; }
  void SetAlpha(float alpha) { color_.a = alpha; }
  Vector2 Size() const { return size_; }
  void SetSize(Vector2 size) { size_ = size; }
  float Width() const { return size_.x; }
  float Height() const { return size_.y; }

  // Own alpha times that of every enclosing widget and panel.
  float FinalAlpha() const;
  // Active, enabled, not fully transparent and not wholly clipped away by a panel.
  bool IsVisible() const;
  // The nearest panel above (or on) this object; null when none.
  Panel* GetPanel() const;
  UiRoot* GetRoot() const;
  // Where the widget lies in its root's space.
  UiRect Rect() const;

 private:
  int depth_ = 0;
  Color color_ = Color::White();
  Vector2 size_{100.0f, 100.0f};
};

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

// The touchable area of an object, like a box collider for the UI: a size in virtual pixels
// around the object (zero: the size of the object's widget) with an offset. Switched off
// (SetEnabled(false)) it lets touches through to whatever lies behind.
class HitArea : public Component {
 public:
  Vector2 Size() const { return size_; }
  void SetSize(Vector2 size) { size_ = size; }
  Vector2 Center() const { return center_; }
  void SetCenter(Vector2 center) { center_ = center; }
  UiRect Rect() const;

 private:
  Vector2 size_;
  Vector2 center_;
};

// Rectangle of a size around an object's position, in its root's space.
UiRect RectInRoot(const GameObject& object, Vector2 size, Vector2 offset = {});

}  // namespace engine
