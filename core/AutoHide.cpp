/*
 * A named routine waits _Time seconds, then switches the object off.
 */
#include "core/AutoHide.h"

namespace qv {

void AutoHide::OnEnable() { RestartRoutine("HideLater", HideLater()); }

engine::Routine AutoHide::HideLater() {
  co_await engine::WaitSeconds(_Time);
  _gameObject().SetActive(false);
}

}  // namespace qv
