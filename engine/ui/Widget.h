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
  // Active, enabled and not fully transparent.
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

// A group of widgets with its own alpha and a depth that orders it among other panels.
class Panel : public Component {
 public:
  int Depth() const { return depth_; }
  void SetDepth(int depth) { depth_ = depth; }
  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha) { alpha_ = alpha; }
  float FinalAlpha() const;

 private:
  int depth_ = 0;
  float alpha_ = 1.0f;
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
