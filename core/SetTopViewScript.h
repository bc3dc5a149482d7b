#pragma once

#include "engine/object/Component.h"
#include "engine/object/Math.h"

namespace qv {

// Tilts an object to the top view and stretches its depth once, whatever the enables.
class SetTopViewScript : public engine::Component {
 public:
  static constexpr float kDepthStretch = 1.5f;

  engine::Vector3 _OriginScale;

  void OnEnable() override;
};

}  // namespace qv
