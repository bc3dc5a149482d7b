/*
 * Sets layers depth first by mutual recursion: one method sets an object and hands over its
 * children, the other calls back for each child not destroyed.
 */
#include "engine/render/RenderLayers.h"

#include "engine/object/GameObject.h"

namespace engine {

void RenderLayers::SetLayerRecursively(GameObject& object, int layer) {
  object.SetLayer(layer);
  SetLayerOfDescendants(object, layer);
}

void RenderLayers::SetLayerOfDescendants(GameObject& object, int layer) {
  for (Transform* child : object.GetTransform().Children())
    if (!child->IsDestroyed()) SetLayerRecursively(child->GetGameObject(), layer);
}

}  // namespace engine
