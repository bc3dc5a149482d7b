/*
 * Runs a talking character with a speech bubble. Start creates the bubble under the main UI and
 * makes it follow the character, a trigger sphere notices the player's unit and picks a random
 * greeting, and Talk puts the localised line into the bubble. Lines requested before Start has
 * made the bubble are dropped. The template supplies the sphere, the sprite child and the talk
 * anchor that Start relies on.
 */
#include "battle/Elf_01.h"

#include "battle/BodyCollider.h"
#include "battle/Unit.h"
#include "battle/UnitParts.h"
#include "core/MyUtil.h"
#include "core/SetWorldPostionToUIScreenScript.h"
#include "core/SimpleScript.h"
#include "engine/object/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/random/Random.h"
#include "engine/render/MapSymbol.h"
#include "engine/render/SpriteRenderer.h"
#include "stages/TalkUI.h"

namespace qv {

namespace {

constexpr float kTalkRadius = 1.5f;
constexpr float kTopViewStretch = 1.5f;

}  // namespace

void Elf_01::Start() {
  _TalkUI = SimpleScript::MakeObjectWithParent(TalkUI::kPath, MyUtil::GetMainUI());
  // The bubble lives under the main UI rather than under this object, so it needs a follow target:
  // the talk anchor if set, else the character itself.
  if (engine::GameObject* bubble = _TalkUI.Get())
    if (auto* follow = bubble->GetComponent<SetWorldPostionToUIScreenScript>())
      follow->SetTarget(_TalkPos ? *_TalkPos.Get() : _gameObject());
  // The top-down look of the battle characters.
  if (engine::Transform* body = _transform().Find("Char")) {
    // The sprite child is tilted by 45 degrees and its depth scale multiplied by 1.5, so a z scale
    // of 1 becomes 1.5.
    body->SetLocalEulerAngles({-45.0f, 0.0f, 0.0f});
    engine::Vector3 scale = body->LocalScale();
    scale.z *= kTopViewStretch;
    body->SetLocalScale(scale);
  }
}

void Elf_01::OnTriggerEnter(engine::Collider& other) {
  if (!other.GetGameObject().CompareTag(UnitParts::kCharacterTag)) return;
  // The tag alone is not enough: the collider must also lead to a unit of type Player, so other
  // tagged units get no greeting.
  const Unit* unit = BodyCollider::Of(other);
  if (!unit || unit->_Type != MyCharType::Player) return;
  // Both bounds are included, giving the keys Elf_Talk_01 to Elf_Talk_03.
  Talk("Elf_Talk_0" + std::to_string(engine::Random::RangeInclusive(1, 3)));
}

void Elf_01::Talk(const std::string& Text) {
  engine::GameObject* bubble = _TalkUI.Get();
  if (!bubble) return;
  if (auto* talk = bubble->GetComponent<TalkUI>()) talk->SetText(MyUtil::GetLocalizeTextWithKey(Text));
}

void Elf_01::RegisterTemplates() {
  engine::Resources::Register(kPath, [] {
    engine::GameObject& root = engine::GameObject::Create("Elf_01");
    root.AddComponent<engine::MapSymbol>('e', engine::MapSymbol::Kind::Unit, 8);
    engine::SphereCollider& reach = root.AddComponent<engine::SphereCollider>();
    reach.SetRadius(kTalkRadius);
    reach.SetIsTrigger(true);
    engine::GameObject::Create("Char", &root).AddComponent<engine::SpriteRenderer>().SetSprite("Elf_01");
    engine::GameObject& talkPos = engine::GameObject::Create("TalkPos", &root);
    talkPos.GetTransform().SetLocalPosition(engine::Vector3{0.0f, 0.0f, 1.2f});
    root.AddComponent<Elf_01>()._TalkPos = &talkPos;
    return &root;
  });
}

}  // namespace qv
