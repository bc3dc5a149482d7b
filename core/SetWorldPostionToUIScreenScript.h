#pragma once

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Math.h"
#include "engine/object/Transform.h"

namespace engine {
class Camera;
class UiRoot;
}  // namespace engine

namespace qv {

// Keeps a UI object over a world object (or a world point) by way of the two cameras.
class SetWorldPostionToUIScreenScript : public MyClass {
 public:
  // Offset in the UI's local units after placement (above a head, say).
  engine::Vector3 AddPos;
  engine::Ref<engine::Transform> _Target;
  engine::Vector3 _TargetPosition;
  engine::Vector3 _Pos;

  // Follows the object from now on, placed at once.
  void SetTarget(engine::GameObject& target);
  // Placed once over the point; it stays there.
  void SetTarget(engine::Vector3 point);

  void LateUpdate() override;

 private:
  void Place();
  engine::Camera* WorldCam();
  engine::UiRoot* UiRootOfFollower();

  // Looked up once: a scene holds hundreds of followers and the lookups walk the scene.
  engine::Ref<engine::Camera> worldCamera_;
  engine::Ref<engine::UiRoot> uiRoot_;
};

}  // namespace qv
