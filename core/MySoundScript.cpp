/*
 * Passes effect names to the audio manager, on enabling too when _PlaySound is set.
 */
#include "core/MySoundScript.h"

#include "core/MyAudioMgr.h"

namespace qv {

void MySoundScript::PlaySound(std::string_view name) {
  if (MyAudioMgr* mgr = MyAudioMgr::instance.Get()) mgr->PlaySound(name);
}

void MySoundScript::OnEnable() {
  if (!_PlaySound.empty()) PlaySound(_PlaySound);
}

}  // namespace qv
