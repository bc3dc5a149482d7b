#pragma once

#include "engine/object/Color.h"
#include "engine/object/GameObject.h"
#include "engine/object/Math.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Panel;
class UiRoot;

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

  // Alpha of the panels on the object itself (but `skip`) and of the widgets and panels above
  // it, up to the root.
  static float InheritedAlpha(const GameObject& from, const Component* skip);

 private:
  int depth_ = 0;
  Color color_ = Color::White();
  Vector2 size_{100.0f, 100.0f};
};

}  // namespace engine
