#pragma once

#include <vector>

#include "engine/object/Component.h"
#include "engine/render/Renderer.h"

namespace qv {

// Holds the renderers of an object tree in front of (or behind) the rest, whatever else sets
// their order during the frame.
class RenderQueueModifier : public engine::Component {
 public:
  enum class RenderType { FRONT = 0, BACK = 1 };

  RenderType m_type = RenderType::FRONT;
  std::vector<engine::Ref<engine::Renderer>> _renderers;
  int _lastQueue = 0;

  // After every other component's late update.
  int ExecutionOrder() const override { return 30000; }
  void Start() override;
  void LateUpdate() override;
};

}  // namespace qv
