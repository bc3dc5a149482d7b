/*
 * Sets and clears the talk target of MainSceneMgr as a unit's body collider enters and leaves,
 * then has MainUIMgr refresh the talk button.
 */
#include "meta/MyFarmNPC.h"

#include "battle/BodyCollider.h"
#include "battle/MainSceneMgr.h"
#include "battle/MainUIMgr.h"
#include "engine/physics/Collider.h"

namespace qv {

void MyFarmNPC::OnTriggerEnter(engine::Collider& other) {
  if (!BodyCollider::Of(other)) return;
  MainSceneMgr* director = MainSceneMgr::Singleton();
  // The trigger sits on a child object, so the target is the parent's object; without a parent
  // nothing changes.
  engine::Transform* npc = _transform().Parent();
  if (!director || !npc) return;
  director->_TalkTarget = &npc->GetGameObject();
  if (MainUIMgr::Singleton) MainUIMgr::Singleton->SetTalkUI();
}

void MyFarmNPC::OnTriggerExit(engine::Collider& other) {
  if (!BodyCollider::Of(other)) return;
  MainSceneMgr* director = MainSceneMgr::Singleton();
  if (!director) return;
  director->_TalkTarget.Reset();
  if (MainUIMgr::Singleton) MainUIMgr::Singleton->SetTalkUI();
}

}  // namespace qv
