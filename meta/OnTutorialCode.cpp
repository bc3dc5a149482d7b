/*
 * Passes its tutorial code to MyUtil each time it is enabled.
 */
#include "meta/OnTutorialCode.h"

#include "core/MyUtil.h"

namespace qv {

void OnTutorialCode::OnEnable() { MyUtil::AddEventCode(_EndTutorialCode); }

}  // namespace qv
