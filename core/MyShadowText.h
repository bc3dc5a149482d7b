#pragma once

#include "engine/object/Color.h"
#include "engine/object/Component.h"
#include "engine/object/Math.h"

namespace qv {

// A drop shadow for a label: a copy of the label, one depth below, in the shadow colour.
class MyShadowText : public engine::Component {
 public:
  engine::Color _TextColor = engine::Color::Black();
  engine::Vector3 _ShadowPos;

  void Start() override;
};

}  // namespace qv
