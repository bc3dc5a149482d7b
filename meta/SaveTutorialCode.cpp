/*
 * Adds its tutorial code on disabling, on destruction and on a direct call.
 */
#include "meta/SaveTutorialCode.h"

#include "core/MyUtil.h"

namespace qv {

void SaveTutorialCode::OnDisable() { SaveCode(); }

void SaveTutorialCode::OnDestroy() { SaveCode(); }

void SaveTutorialCode::SaveCode() { MyUtil::AddEventCode(_SaveTutorialCode); }

}  // namespace qv
