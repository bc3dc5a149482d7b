#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Math.h"

namespace engine {

class UiRoot;

// The camera that shows a UI root. An orthographic view centred on its own position within the
// root, looking along +z; the depth orders roots when several are shown.
class UiCamera : public Component {
 public:
  int Depth() const { return depth_; }
  void SetDepth(int depth) { depth_ = depth; }
  UiRoot* GetRoot() const;

  // Screen pixels (z: distance in front of the camera) to world and back.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // Viewport: 0..1 across the screen.
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Quaternion Rotation() const { return GetTransform().Rotation(); }

  // The touch of the event being delivered (or the last one): its id and screen position, the
  // world point where it met the UI and the object it met.
  static int CurrentTouchId();
  static Vector2 CurrentTouchPosition();
  static Vector3 LastHitPoint();
  static GameObject* LastHitObject();

 private:
  int depth_ = 0;
};

}  // namespace engine
