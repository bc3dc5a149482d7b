/*
 * Puts the player's characters on display stands. Awake collects the holder's children, and Start
 * pairs character i with stand i, so the order of the children decides who stands where. Each
 * figure that has a Player is stripped for display at once and posed by FreezeNextFrame a frame
 * later.
 */
#include "shops/CharList.h"

#include <string>

#include "battle/Player.h"
#include "battle/PlayerState.h"
#include "battle/UnitHolds.h"
#include "core/SimpleScript.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "shops/CharData.h"

namespace qv {

void CharList::Awake() {
  _PosList.clear();
  engine::Transform& holder = GetTransform();
  for (int i = 0; i < holder.ChildCount(); ++i) _PosList.emplace_back(&holder.GetChild(i)->GetGameObject());
}

void CharList::Start() {
  const UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr) return;
  const auto& characters = owner->_QVUserData._CharList;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    engine::GameObject* stand = i < _PosList.size() ? _PosList[i].Get() : nullptr;
    // With 3 stands and 5 characters, the fourth and fifth are only logged. The loop goes on
    // because a stand in the middle may be missing while later ones exist.
    if (stand == nullptr) {
      engine::Log::Warning("CharList: no stand for character " + std::to_string(i + 1) + "; it is not shown");
      continue;
    }
    if (engine::Transform* shadow = stand->GetTransform().Find("Shadow"))
      shadow->GetGameObject().SetActive(true);
    engine::Transform* pos = stand->GetTransform().Find("Pos");
    const std::string figure = kFigurePrefix + characters[i]->GetCharCode();
    engine::GameObject* made =
        pos ? SimpleScript::MakeObjectWithParent(figure, &pos->GetGameObject()) : nullptr;
    // Null when the stand has no "Pos", the figure could not be made or it has no Player. The
    // stand is still activated below, without a posed figure.
    if (Player* player = made ? made->GetComponent<Player>() : nullptr) {
      player->_AtkStop.Set(UnitHolds::Hold, true);
      player->SetJustSprite();
      player->HideEquipItem();
      player->SetNude();
      StartRoutine(FreezeNextFrame(made));
    }
    stand->SetActive(true);
  }
}

// The Ref is taken by value so the coroutine keeps its own copy across the wait. It is resolved
// only afterwards, since the figure may be destroyed in between.
engine::Routine CharList::FreezeNextFrame(engine::Ref<engine::GameObject> figure) {
  co_await engine::NextFrame();
  engine::GameObject* object = figure.Get();
  if (Player* player = object ? object->GetComponent<Player>() : nullptr)
    player->PlayAni(PlayerState::Freeze);
}

}  // namespace qv
