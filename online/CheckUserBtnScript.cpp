/*
 * Switches the shared flag UserMgr::_CheckLobbyUser and brings what depends on it up to date. A
 * press flips the flag first, then refreshes this button's effect and the lobby's name buttons.
 */
#include "online/CheckUserBtnScript.h"

#include "core/AlertType.h"
#include "core/MyUtil.h"
#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "online/LobbyMainUI.h"
#include "online/TouchAnotherChar.h"

namespace qv {

void CheckUserBtnScript::Start() { StartRoutine("ShowEffect", ShowEffectNextFrame()); }

engine::Routine CheckUserBtnScript::ShowEffectNextFrame() {
  co_await engine::NextFrame{};
  ShowEffect();
}

void CheckUserBtnScript::ShowEffect() {
  // The effect is on while the flag is off.
  if (engine::GameObject* effect = _Effect.Get()) effect->SetActive(!UserMgr::_CheckLobbyUser);
}

void CheckUserBtnScript::TouchBtn() {
  UserMgr::_CheckLobbyUser = !UserMgr::_CheckLobbyUser;
  if (UserMgr::_CheckLobbyUser) MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, kShownAlert);
  ShowEffect();
  LobbyMainUI* lobby = LobbyMainUI::Singleton.Get();
  // Without a lobby the flag and the effect have still changed; only the name buttons are left
  // out.
  if (lobby == nullptr) return;
  for (const engine::Ref<engine::GameObject>& button : lobby->_TouchAnotherCharList)
    if (engine::GameObject* object = button.Get())
      if (auto* name = object->GetComponent<TouchAnotherChar>()) name->SetBtn();
}

}  // namespace qv
