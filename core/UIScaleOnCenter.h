#pragma once

#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Math.h"
#include "engine/object/Transform.h"

namespace engine {
class ScrollView;
}

namespace qv {

// Grows the grid items nearest the centre of a scrolling list, falling off linearly to nothing
// `childsInvolved` cells away.
class UIScaleOnCenter : public engine::Component {
 public:
  engine::Vector3 scaleIncreaseBy;
  int childsInvolved = 2;
  float maxOffset = 0.0f;
  std::vector<engine::Ref<engine::Transform>> items;
  std::vector<engine::Vector3> startingScale;
  bool scrollViewIsHorizontal = false;
  engine::Ref<engine::ScrollView> mDrag;

  void Start() override;
  void Update() override;
};

}  // namespace qv
