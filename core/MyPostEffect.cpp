/*
 * Switches its object off on waking when the "PostEffect" preference equals 1.
 */
#include "core/MyPostEffect.h"

#include "engine/object/GameObject.h"
#include "engine/storage/Prefs.h"

namespace qv {

void MyPostEffect::Awake() {
  if (engine::Prefs::GetInt("PostEffect") == 1) GetGameObject().SetActive(false);
}

}  // namespace qv
