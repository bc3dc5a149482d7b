/*
 * Gathers the renderers once in Start, then reapplies their sorting order every late update: -1
 * for BACK, otherwise 1. Renderers added later are not picked up.
 */
#include "core/RenderQueueModifier.h"

#include "engine/object/GameObject.h"

namespace qv {

void RenderQueueModifier::Start() {
  _renderers.clear();
  for (engine::Renderer* renderer : GetComponentsInChildren<engine::Renderer>())
    _renderers.emplace_back(renderer);
}

void RenderQueueModifier::LateUpdate() {
  _lastQueue = m_type == RenderType::BACK ? -1 : 1;
  for (const auto& ref : _renderers) {
    if (engine::Renderer* renderer = ref.Get()) renderer->SetSortingOrder(_lastQueue);
  }
}

}  // namespace qv
