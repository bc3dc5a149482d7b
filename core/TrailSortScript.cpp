/*
 * Sets the sorting layer and order of a trail renderer once at start, or only logs a warning when
 * no trail is set.
 */
#include "core/TrailSortScript.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"

namespace qv {

void TrailSortScript::Start() {
  engine::TrailRenderer* target = trail.Get();
  if (target == nullptr) {
    engine::Log::Warning("TrailSortScript on " + Name() + " has no trail to sort");
    return;
  }
  target->SetSortingLayerName(std::string(kLayer));
  target->SetSortingOrder(_Sort);
}

}  // namespace qv
