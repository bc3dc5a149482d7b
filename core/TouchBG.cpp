/*
 * Puts the object back at its parent's origin when TouchUp is called.
 */
#include "core/TouchBG.h"

#include "engine/log/Log.h"

namespace qv {

void TouchBG::TouchUp() {
  engine::Log::Info("test");
  _transform().SetLocalPosition(engine::Vector3::Zero());
}

}  // namespace qv
