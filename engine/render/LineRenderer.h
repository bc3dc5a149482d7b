#pragma once

#include <vector>

#include "engine/object/Color.h"
#include "engine/object/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

// A line through world points (a guide line drawn while the component is enabled).
class LineRenderer final : public Renderer {
 public:
  int PositionCount() const { return static_cast<int>(positions_.size()); }
  // Grows with zero points, or drops the last ones.
  void SetPositionCount(int count);
  // Out-of-range indices are ignored (with a warning).
  void SetPosition(int index, Vector3 position);
  Vector3 GetPosition(int index) const;
  void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
  const std::vector<Vector3>& Positions() const { return positions_; }

  float Width() const { return width_; }
  void SetWidth(float width) { width_ = width; }
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }

 private:
  std::vector<Vector3> positions_ = std::vector<Vector3>(2);
  float width_ = 0.1f;
  Color color_ = Color::White();
};

}  // namespace engine
