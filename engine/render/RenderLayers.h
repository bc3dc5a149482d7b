#pragma once

namespace engine {

class GameObject;

// Render layers are the objects' layers (GameObject::Layer); cameras and the front end draw by
// them. Layer 0 is the default.
class RenderLayers {
 public:
  static constexpr int kDefault = 0;

  // The object and every descendant, inactive ones included.
  static void SetLayerRecursively(GameObject& object, int layer);
  // Every descendant, not the object itself.
  static void SetLayerOfDescendants(GameObject& object, int layer);
};

}  // namespace engine
