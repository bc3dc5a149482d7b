/*
 * Puts a motionless model of the current character into a UI holder. Start does this for its own
 * _Target and then turns and centres the model, while the static MakeModel can serve other
 * screens, which place the result themselves.
 */
#include "shops/MakeCharInUI.h"

#include <memory>
#include <string>

#include "battle/MyCharType.h"
#include "battle/Player.h"
#include "core/MyUtil.h"
#include "core/ScreenCheck.h"
#include "core/SimpleScript.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "shops/CharData.h"

namespace qv {

engine::GameObject* MakeCharInUI::MakeModel(engine::GameObject& holder, const char* who) {
  const std::shared_ptr<CharData> character = MyUtil::GetCurrentCharData();
  if (!character) return nullptr;
  const std::string model = "Character/MyChar/" + character->GetCharCode();
  // Checked before anything is made, so a skin without a template ends in null; who is passed
  // along to name the asking screen.
  if (!ScreenCheck::TemplateReady(model, who)) return nullptr;
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(model, &holder);
  if (made == nullptr) return nullptr;
  if (Player* player = made->GetComponent<Player>()) {
    // The character data goes in first, then the unit is reduced to its sprite and its attacks are
    // stopped. A model without a Player component is returned as it is.
    player->SetCharDataWithCharType(character, MyCharType::Player);
    player->SetJustSprite();
    player->_AtkStop = true;
  }
  return made;
}

void MakeCharInUI::Start() {
  engine::GameObject* holder = _Target.Get();
  if (holder == nullptr) return;
  if (engine::GameObject* made = MakeModel(*holder, "MakeCharInUI")) {
    made->GetTransform().SetLocalEulerAngles({-90, 0, 0});
    made->GetTransform().SetLocalPosition({0, 0, 0});
  }
}

}  // namespace qv
