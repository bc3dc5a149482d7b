/*
 * Reacts to the own character touching a map portal and drives the doors through the battle
 * director. Before the map is cleared, a timer or the character leaving the trigger closes them;
 * after the clear, entering the opened exit starts the move to the next map. The portal keeps no
 * state itself: each handler reads the director's and does nothing without one.
 */
#include "stages/Potal.h"

#include "battle/MainSceneMgr.h"
#include "battle/Player.h"
#include "battle/UnitParts.h"
#include "core/MyAudioMgr.h"
#include "engine/physics/Collider.h"
#include "stages/StageData.h"

namespace qv {

bool Potal::IsMyChar(engine::Collider& other) {
  if (other.GetGameObject().Tag() != UnitParts::kCharacterTag) return false;
  const MainSceneMgr* director = MainSceneMgr::Singleton();
  // A body without a unit (a ghost or a leftover) is no one.
  const Unit* unit = other.GetComponentInParent<Unit>();
  // Compares the owning unit, not the collider, so a collider on a child object counts too. True
  // also implies that _MyChar is set, which OnTriggerEnter relies on.
  return director && unit && director->_MyChar && &unit->GetTransform() == director->_MyChar.Get();
}

void Potal::Start() { StartRoutine("CloseDoor", CloseDoor()); }

engine::Routine Potal::CloseDoor() {
  co_await engine::WaitSeconds(kCloseSeconds);
  // Fetched after the wait, since the director may have changed in those seconds.
  MainSceneMgr* director = MainSceneMgr::Singleton();
  // A cleared map keeps its exit open.
  if (director && !director->_MapClear) director->SetDoor(false);
}

void Potal::OnTriggerEnter(engine::Collider& other) {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  if (!director || !director->_MapClear || !IsMyChar(other)) return;
  // Only the opened exit leads on.
  engine::Transform* open = GetTransform().Find("On");
  if (director->_FinishPotal.Get() != &GetTransform() || !open || !open->GetGameObject().ActiveSelf()) return;
  if (MyAudioMgr::instance) MyAudioMgr::instance->PlaySound("Potal_01");
  director->StartRoutine("GotoNextMap", director->GotoNextMap());
  director->SetPotalColorPlayer();
  if (MainSceneMgr::_StageData && MainSceneMgr::_StageData->_StageMode == StageMode::Dungeon)
    if (engine::Transform* ai = director->_MyChar->Find("AI")) ai->GetGameObject().SetActive(false);
}

void Potal::OnTriggerExit(engine::Collider& other) {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  if (director && !director->_MapClear && IsMyChar(other)) director->SetDoor(false);
}

}  // namespace qv
