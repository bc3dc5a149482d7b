/*
 * Puts the player's current hero into the town as a wandering figure. Start and ReloadCharObj both
 * run the SetChar routine, which builds the model for the hero's code, dresses it from the hero's
 * data and hands it to LobbyCharAutoMove with this manager's waypoints. The routine quits quietly
 * when a step has nothing to work with, leaving the town without a hero.
 */
#include "online/LobbyCharMgr.h"

#include <memory>
#include <string>

#include "battle/Player.h"
#include "core/MyUtil.h"
#include "core/ScreenCheck.h"
#include "core/SimpleScript.h"
#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "online/LobbyCharAutoMove.h"
#include "shops/CharData.h"

namespace qv {

void LobbyCharMgr::Start() { StartRoutine("SetChar", SetChar()); }

LobbyCharMgr* LobbyCharMgr::Find() {
  engine::GameObject* object = engine::GameObject::Find(kObjectName);
  return object != nullptr ? object->GetComponent<LobbyCharMgr>() : nullptr;
}

void LobbyCharMgr::ReloadCharObj() {
  if (engine::GameObject* old = _Char.Get()) engine::Destroy(old);
  _Char.Reset();
  // A build still waiting for its frame is stopped first; otherwise two quick reloads could both
  // finish and leave two heroes, with _Char holding just the later one.
  StopRoutine("SetChar");
  StartRoutine("SetChar", SetChar());
}

engine::Routine LobbyCharMgr::SetChar() {
  co_await engine::NextFrame{};
  const UserMgr* owner = UserMgr::Singleton.Get();
  // A record without heroes yet (a new game before its start values) shows nobody.
  if (owner == nullptr || owner->_QVUserData._CharList.empty()) co_return;
  const std::shared_ptr<CharData> hero = MyUtil::GetCurrentCharData();
  if (!hero) co_return;
  const std::string model = "Character/MyChar/" + hero->GetCharCode();
  if (!ScreenCheck::TemplateReady(model, "LobbyCharMgr")) co_return;
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(model, &_gameObject());
  if (made == nullptr) co_return;
  _Char = made;
  if (Player* player = made->GetComponent<Player>()) {
    player->SetCharDataWithCharType(hero, MyCharType::Player);
    player->SetJustSprite();
    player->HideEquipItem();
    player->_AtkStop = true;
  }
  made->GetTransform().SetLocalEulerAngles({-90, 0, 0});
  // With kMoveTime at 0.5 a walk lasts 1.5 to 2 seconds, against 6 to 11 for the crowd.
  made->AddComponent<LobbyCharAutoMove>().SetPosListWithMoveTime(_PosList, kMoveTime);
}

}  // namespace qv
