/*
 * Turns the farm's door into the way back to the lobby. A body leaving the trigger sets
 * _isExitMode, and only then does a body entering it start the Exit routine, which fades out and
 * loads the scene. From that entry on, leaving_ shuts out further triggers.
 */
#include "meta/FarmPotal.h"

#include "battle/BodyCollider.h"
#include "battle/Unit.h"
#include "core/FIFO.h"
#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneManager.h"
#include "online/LobbyMainUI.h"

namespace qv {

void FarmPotal::Replay() {
  // Switching it off first makes an effect that is already active start over.
  if (engine::GameObject* effect = _Effect.Get()) {
    effect->SetActive(false);
    effect->SetActive(true);
  }
}

void FarmPotal::OnTriggerExit(engine::Collider& other) {
  if (!BodyCollider::Of(other) || leaving_) return;
  if (MyAudioMgr::instance) MyAudioMgr::instance->PlaySound("Potal_01");
  _isExitMode = true;
  Replay();
}

void FarmPotal::OnTriggerEnter(engine::Collider& other) {
  Unit* unit = BodyCollider::Of(other);
  if (!unit || !_isExitMode || leaving_) return;
  // Fires once: a second body in the door changes nothing.
  leaving_ = true;
  if (MyAudioMgr::instance) MyAudioMgr::instance->PlaySound("Potal_01");
  unit->SetFreeze(true);
  Replay();
  StartRoutine("Exit", Exit());
}

engine::Routine FarmPotal::Exit() {
  if (engine::GameObject* fade = SimpleScript::MakeObjectWithParent(FIFO::kPath, MyUtil::GetMainUI()))
    if (auto* fifo = fade->GetComponent<FIFO>()) fifo->_Type = FIFOType::FadeOut;
  // Leaves the fade one second on screen before the scene is replaced.
  co_await engine::WaitSeconds(1.0f);
  LobbyMainUI::_FadeIn = true;
  engine::SceneManager::LoadScene("LobbyScene");
}

}  // namespace qv
