/*
 * Puts a touchable name below a walking player and opens that player's profile from it. The
 * template wires the button, label and component together, Start enters the object in the lobby's
 * list, and SetServerPlayer supplies the profile. Until a profile is set, a touch does nothing.
 */
#include "online/TouchAnotherChar.h"

#include <string>
#include <utility>

#include "core/MyUtil.h"
#include "core/ScreenCheck.h"
#include "core/SetWorldPostionToUIScreenScript.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "online/AnotherPlayerUI.h"
#include "online/LobbyMainUI.h"

namespace qv {

namespace {
constexpr std::string_view kWho = "TouchAnotherChar";
// Under the walker's feet, clear of its speech bubble.
constexpr float kBelowFeet = -40.0f;
}  // namespace

void TouchAnotherChar::Start() {
  if (LobbyMainUI* lobby = LobbyMainUI::Singleton.Get())
    lobby->_TouchAnotherCharList.emplace_back(&_gameObject());
  SetBtn();
}

// A null player is allowed: it clears the name and makes TouchBtn return early.
void TouchAnotherChar::SetServerPlayer(std::shared_ptr<ServerPlayer> player) {
  _PlayerData = std::move(player);
  if (engine::Label* nick = _Nick.Get()) nick->SetText(_PlayerData ? _PlayerData->Nick : std::string());
}

void TouchAnotherChar::TouchBtn() {
  if (!_PlayerData || !ScreenCheck::TemplateReady(AnotherPlayerUI::kPath, kWho)) return;
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(AnotherPlayerUI::kPath, MyUtil::GetMainUI());
  if (AnotherPlayerUI* screen = made != nullptr ? made->GetComponent<AnotherPlayerUI>() : nullptr)
    screen->SetServerPlayer(*_PlayerData);
}

// Switches only the Btn child, not the object that carries this component, so SetBtn can show the
// name again when the toggle changes.
void TouchAnotherChar::SetBtn() {
  if (engine::GameObject* button = _Btn.Get()) button->SetActive(UserMgr::_CheckLobbyUser);
}

void TouchAnotherChar::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = engine::GameObject::Create("TouchAnotherChar");
    auto& name = root.AddComponent<TouchAnotherChar>();
    root.AddComponent<SetWorldPostionToUIScreenScript>().AddPos = {0.0f, kBelowFeet, 0.0f};
    engine::GameObject& btn = TemplateParts::Picture(root, "Btn", "Button_01", 2, {160, 40}).GetGameObject();
    // The handler is bound to the component on the root, which is the button's parent.
    btn.AddComponent<engine::Button>().onClick.Add(&name, &TouchAnotherChar::TouchBtn);
    name._Nick = &TemplateParts::Text(btn, "Nick", "", 3, {}, {150, 34});
    name._Btn = &btn;
    return &root;
  });
}

}  // namespace qv
