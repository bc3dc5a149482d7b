#pragma once

#include "engine/object/Component.h"

namespace engine {
class GameObject;
}

namespace qv {

// A close button handler that removes the object its button passes.
class DestroyUIScript : public engine::Component {
 public:
  void DestroyUI(engine::GameObject* sender);
};

}  // namespace qv
