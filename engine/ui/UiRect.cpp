/*
 * Works out where an object's rectangle lies in its root's space: the position is converted into
 * the root, and size and offset are multiplied by the object's scale relative to the root's.
 */
#include "engine/ui/UiRect.h"

#include <cmath>

#include "engine/ui/UiRoot.h"

namespace engine {

UiRect RectInRoot(const GameObject& object, Vector2 size, Vector2 offset) {
  const Transform& t = object.GetTransform();
  UiRoot* root = object.GetComponentInParent<UiRoot>(true);
  Vector3 centre = root ? root->WorldToLocal(t.Position()) : t.Position();
  Vector3 scale = t.LossyScale();
  if (root) {
    Vector3 rootScale = root->GetTransform().LossyScale();
    auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
    scale = {divide(scale.x, rootScale.x), divide(scale.y, rootScale.y), divide(scale.z, rootScale.z)};
  }
  float cx = centre.x + offset.x * scale.x;
  float cy = centre.y + offset.y * scale.y;
  // The absolute value keeps min below max under a mirrored scale: 100 wide at scale -2 gives a
  // half width of 100.
  float hw = std::fabs(size.x * scale.x) * 0.5f;
  float hh = std::fabs(size.y * scale.y) * 0.5f;
  return UiRect{cx - hw, cy - hh, cx + hw, cy + hh};
}

}  // namespace engine
