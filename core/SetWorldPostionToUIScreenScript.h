#pragma once

#include <cstdint>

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
  // Everything a placement reads besides the followed point: a follower whose key still reads
  // so would write what it wrote last time.
  struct PlaceKey {
    std::uint64_t targetPose = 0;
    const engine::Camera* world = nullptr;
    std::uint64_t worldPose = 0;
    std::uint64_t worldLens = 0;
    const engine::UiRoot* ui = nullptr;
    std::uint64_t uiPose = 0;
    std::uint64_t uiCameraPose = 0;
    int manualHeight = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    std::uint64_t parentPose = 0;
    engine::Vector3 addPos;
    // What the last placement wrote, so a write by anyone else is seen.
    engine::Vector3 pos;
    engine::Vector3 localPosition;
  };
  // Everything but what the placement wrote.
  static bool SameInputs(const PlaceKey& a, const PlaceKey& b);

  // Placed again only when anything it reads changed.
  void Follow();
  void Place(const engine::Camera& world, engine::UiRoot& ui, int screenWidth, int screenHeight);
  PlaceKey KeyNow(const engine::Transform& target, const engine::Camera& world, const engine::UiRoot& ui);
  engine::Camera* WorldCam();
  engine::UiRoot* UiRootOfFollower();

  // Looked up once: a scene holds hundreds of followers and the lookups walk the scene.
  engine::Ref<engine::Camera> worldCamera_;
  engine::Ref<engine::UiRoot> uiRoot_;
  bool placed_ = false;
  PlaceKey placedKey_;
};

}  // namespace qv
