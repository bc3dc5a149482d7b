/*
 * Keeps the line's points in a vector whose size is the point count, with every index checked
 * before it is used.
 */
#include "engine/render/LineRenderer.h"

#include <string>

#include "engine/log/Log.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
  // A negative count becomes 0 before the cast, which would otherwise turn -1 into a huge size.
  positions_.resize(static_cast<std::size_t>(count < 0 ? 0 : count));
}

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index < 0 || index >= PositionCount()) {
    Log::Warning("LineRenderer " + Name() + ": no point " + std::to_string(index));
    return;
  }
  positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= PositionCount()) return {};
  return positions_[static_cast<std::size_t>(index)];
}

}  // namespace engine
