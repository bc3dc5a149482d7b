/*
 * Tilts the object and stretches its depth on enabling; a zero _OriginScale.x means the original
 * scale is not captured yet.
 */
#include "core/SetTopViewScript.h"

#include "engine/object/Transform.h"

namespace qv {

void SetTopViewScript::OnEnable() {
  engine::Transform& t = GetTransform();
  t.SetLocalEulerAngles({-45.0f, 0.0f, 0.0f});
  if (_OriginScale.x == 0.0f) _OriginScale = t.LocalScale();
  // Multiplying the stored original, not the current scale, keeps repeated enabling from
  // compounding the stretch.
  if (t.LocalScale().z < kDepthStretch) {
    t.SetLocalScale({_OriginScale.x, _OriginScale.y, _OriginScale.z * kDepthStretch});
  }
}

}  // namespace qv
