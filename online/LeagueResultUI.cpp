#include "online/LeagueResultUI.h"

#include "engine/object/GameObject.h"
#include "engine/scene/StaticReset.h"

namespace qv {

bool LeagueResultUI::_CheckResultUI = false;

namespace {

const bool kResetRegistered = engine::StaticReset::Register([] { LeagueResultUI::_CheckResultUI = false; });

}  // namespace

void LeagueResultUI::Awake() {
  (void)kResetRegistered;
  if (_CheckResultUI) {
    engine::Destroy(&_gameObject());
    return;
  }
  _CheckResultUI = true;
  ownsFlag_ = true;
}

void LeagueResultUI::OnDestroy() {
  if (ownsFlag_) _CheckResultUI = false;
}

}  // namespace qv
