/*
 * Leaves the whole delay to engine::Destroy, with no routine of its own.
 */
#include "core/AutoDestroy.h"

namespace qv {

void AutoDestroy::Start() { engine::Destroy(&_gameObject(), DestroyTime); }

}  // namespace qv
