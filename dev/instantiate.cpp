/*
 * Watches for a press each frame and makes the named effect template at the world point under the
 * pointer, using kDepth as the depth coordinate.
 */
#include "dev/instantiate.h"

#include "engine/input/Input.h"
#include "engine/object/Resources.h"
#include "engine/render/Camera.h"

namespace qv {

void instantiate::Update() {
  if (SpawnedParticle.empty() || !engine::Input::GetMouseButtonDown(0)) return;
  const engine::Camera* camera = engine::Camera::Main();
  if (camera == nullptr) return;
  const engine::Vector2 touch = engine::Input::MousePosition();
  engine::Instantiate(SpawnedParticle, camera->ScreenToWorldPoint({touch.x, touch.y, kDepth}));
}

}  // namespace qv
