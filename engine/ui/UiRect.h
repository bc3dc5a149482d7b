#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Math.h"

namespace engine {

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

// Rectangle of a size around an object's position, in its root's space.
UiRect RectInRoot(const GameObject& object, Vector2 size, Vector2 offset = {});

}  // namespace engine
