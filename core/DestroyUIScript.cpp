/*
 * Destroys the object passed in, not the one holding this component.
 */
#include "core/DestroyUIScript.h"

#include "engine/object/GameObject.h"

namespace qv {

void DestroyUIScript::DestroyUI(engine::GameObject* sender) { engine::Destroy(sender); }

}  // namespace qv
