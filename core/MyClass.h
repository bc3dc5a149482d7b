#pragma once

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace qv {

// Base of the game's scene components: keeps the handles of its own object and transform
// after the first request, so hot paths (units, bullets, pickups) skip the lookup.
class MyClass : public engine::Component {
 public:
  // The cached handle while it still refers to a live object, else fetched and cached again.
  // A destroyed object (alive to the end of its frame) is answered without caching.
  engine::Transform& _transform() {
    if (engine::Transform* cached = transformCache_.Get()) return *cached;
    transformCache_ = &GetTransform();
    return GetTransform();
  }
  engine::GameObject& _gameObject() {
    if (engine::GameObject* cached = gameObjectCache_.Get()) return *cached;
    gameObjectCache_ = &GetGameObject();
    return GetGameObject();
  }

 private:
  engine::Ref<engine::Transform> transformCache_;
  engine::Ref<engine::GameObject> gameObjectCache_;
};

}  // namespace qv
