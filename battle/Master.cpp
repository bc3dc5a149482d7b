/*
 * Lets the master say a random entry of _MasterText, whose entries are text keys turned into the
 * player's language when spoken. Shout uses the bubble that hangs on the master and that Awake
 * finds by name; Talk makes a TalkUI under the tagged effect layer and has it follow the master
 * until HideTalk switches it off. With no lines set, neither does anything.
 */
#include "battle/Master.h"

#include "combat/CharShout.h"
#include "core/MyUtil.h"
#include "core/SetWorldPostionToUIScreenScript.h"
#include "core/SimpleScript.h"
#include "engine/object/Resources.h"
#include "engine/random/Random.h"
#include "engine/render/MapSymbol.h"
#include "engine/render/SpriteRenderer.h"
#include "stages/TalkUI.h"

namespace qv {

void Master::Awake() {
  if (engine::Transform* shout = _transform().Find("Shout")) _ShoutObj = &shout->GetGameObject();
}

void Master::Shout() {
  engine::GameObject* shout = _ShoutObj.Get();
  if (!shout || _MasterText.empty()) return;
  shout->SetActive(true);
  // The index relies on Range leaving out its upper bound: with three lines it must give 0 to 2.
  const std::string& key =
      _MasterText[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(_MasterText.size())))];
  if (auto* bubble = shout->GetComponent<CharShout>()) bubble->SetText(MyUtil::GetLocalizeTextWithKey(key));
  // A master mirrored with x scale -1 would mirror the text too; -1 on the bubble cancels it, as
  // -1 times -1 is 1.
  shout->GetTransform().SetLocalScale(
      engine::Vector3{_transform().LocalScale().x < 0.0f ? -1.0f : 1.0f, 1.0f, 1.0f});
}

void Master::Talk() {
  if (_MasterText.empty()) return;
  const std::string& key =
      _MasterText[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(_MasterText.size())))];
  // The tag search runs only while no layer is held.
  if (!_EffectUI) _EffectUI = engine::GameObject::FindWithTag("EffectUI");
  // _TalkObj holds the newest bubble, the one HideTalk acts on.
  _TalkObj = SimpleScript::MakeObjectWithParent(TalkUI::kPath, _EffectUI.Get());
  engine::GameObject* bubble = _TalkObj.Get();
  if (!bubble) return;
  bubble->SetActive(true);
  if (auto* talk = bubble->GetComponent<TalkUI>()) talk->SetText(MyUtil::GetLocalizeTextWithKey(key));
  if (auto* follow = bubble->GetComponent<SetWorldPostionToUIScreenScript>()) {
    follow->AddPos = {0.0f, 150.0f, 0.0f};
    follow->SetTarget(_gameObject());
  }
}

void Master::HideTalk() {
  if (_TalkObj) _TalkObj->SetActive(false);
}

void Master::RegisterTemplates() {
  engine::Resources::Register(kPath, [] {
    engine::GameObject& root = engine::GameObject::Create("Master_01");
    root.AddComponent<engine::MapSymbol>('&', engine::MapSymbol::Kind::Unit, 9);
    engine::GameObject::Create("Body", &root).AddComponent<engine::SpriteRenderer>().SetSprite("Master_01");
    engine::GameObject& shout = engine::GameObject::Create("Shout", &root);
    shout.GetTransform().SetLocalPosition(engine::Vector3{0.0f, 0.0f, 1.4f});
    CharShout::Build(shout, "");
    shout.SetActive(false);
    Master& master = root.AddComponent<Master>();
    master._MasterText = {"Master_Talk_Die_01", "Master_Talk_Die_02", "Master_Talk_Die_03"};
    return &root;
  });
}

}  // namespace qv
