#pragma once

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace qv {

// Base of the game's scene components: its own object and transform, read straight off the
// component (two loads, where a kept handle cost a lookup of its own).
class MyClass : public engine::Component {
 public:
  engine::Transform& _transform() const { return GetGameObject().GetTransform(); }
  engine::GameObject& _gameObject() const { return GetGameObject(); }
};

}  // namespace qv
