#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Math.h"
#include "engine/ui/UiRect.h"

namespace engine {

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

}  // namespace engine
