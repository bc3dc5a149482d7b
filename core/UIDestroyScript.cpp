/*
 * Destroys the whole game object, not just this component, when called.
 */
#include "core/UIDestroyScript.h"

#include "engine/object/GameObject.h"

namespace qv {

void UIDestroyScript::DestroyUI() { engine::Destroy(&GetGameObject()); }

}  // namespace qv
