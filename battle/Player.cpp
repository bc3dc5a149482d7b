#include "battle/Player.h"

#include <algorithm>
#include <string_view>

#include "battle/AI.h"
#include "battle/UnitParts.h"
#include "battle/UnitPartsData.h"
#include "core/SimpleScript.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "shops/CharData.h"
#include "tables/Skin_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

constexpr const char* kMyCharPrefix = "Character/MyChar/";
constexpr const char* kLeagueGhost = "LeagueDie_Char_01";
constexpr float kShoutSeconds = 1.5f;

UnitPartsData PartsOf(std::string_view family) {
  const auto& content = UnitPartsData::Content("units");
  auto found = content.find(family);
  if (found == content.end()) {
    engine::Log::Error("data/units/units.json has no entry " + std::string(family));
    return {};
  }
  std::string error;
  std::optional<UnitPartsData> data = UnitPartsData::FromJson(found->second, error);
  if (!data) {
    engine::Log::Error("data/units/units.json " + std::string(family) + ": " + error);
    return {};
  }
  return *data;
}

engine::GameObject* BuildPlayer(std::string_view skin, std::string_view family) {
  engine::GameObject& root =
      UnitParts::Build(std::string(skin), PartsOf(family), std::string(skin) + "_Shadow");
  engine::Transform& sprite = *root.GetTransform().Find("Body/Char");
  engine::GameObject& rig = engine::GameObject::Create("Char", &sprite.GetGameObject());
  engine::Animator& animator = rig.AddComponent<engine::Animator>();
  animator.AddState("Normal", 1.0f, true);
  animator.AddState("Die", 0.5f);
  animator.AddState("Cry", 1.0f, true);
  animator.AddState("Freeze", 1.0f, true);
  animator.AddState("Jump", 1.0f).next = "Normal";
  engine::GameObject::Create("Wow", &rig).SetActive(false);
  engine::GameObject& body = engine::GameObject::Create("Body", &rig);
  engine::SpriteRenderer& renderer = body.AddComponent<engine::SpriteRenderer>();
  renderer.SetSprite(std::string(skin));
  renderer.SetMaterial(engine::Material("Char", UnitParts::kCharShader));
  engine::GameObject::Create("Nude", &rig).SetActive(false);
  engine::GameObject& weapon = engine::GameObject::Create("Weapon", &rig);
  engine::GameObject& shield = engine::GameObject::Create("Shield", &rig);
  engine::GameObject& backPack = engine::GameObject::Create("BackPack", &rig);
  backPack.SetActive(false);
  engine::GameObject::Create("Shout", &root).SetActive(false);

  Player& player = root.AddComponent<Player>();
  player._WeaponObj = &weapon;
  player._ShieldObj = &shield;
  player._BackPackObj = &backPack;
  player._AtkSound = {"Attack_01", "Attack_02"};
  player._DamageSound = {"Damage_01"};
  return &root;
}

// The auto-play child: its sphere trigger is the unit's sight.
engine::GameObject* BuildAI() {
  engine::GameObject& root = engine::GameObject::Create("AI");
  engine::SphereCollider& sight = root.AddComponent<engine::SphereCollider>();
  sight.SetRadius(AI::kDefaultSight);
  sight.SetIsTrigger(true);
  root.AddComponent<AI>();
  return &root;
}

}  // namespace

void Player::Awake() {
  Unit::Awake();
  if (engine::Transform* shout = _transform().Find("Shout")) _ShoutObj = &shout->GetGameObject();
  if (_WeaponObj) _WeaponScale = _WeaponObj->GetTransform().LocalScale();
  if (_ShieldObj) _ShieldScale = _ShieldObj->GetTransform().LocalScale();
}

void Player::SetCharDataWithCharType(std::shared_ptr<CharData> Data, MyCharType CharType) {
  _CharData = std::move(Data);
  _Type = CharType;
  _ATKSpeed = _CharData ? std::max(_CharData->_PassiveData._ATKSpeed, 0.5f) : 0.5f;
}

void Player::SetAI() {
  engine::GameObject* ai = SimpleScript::MakeObjectWithParent(kAIPath, &_gameObject());
  if (!ai) return;
  ai->SetName("AI");
  _AI = ai->GetComponent<AI>();
  if (_AI) _AI->SetMyUnit(*this);
}

void Player::ShowBackPack() {
  if (_BackPackObj) _BackPackObj->SetActive(true);
}

void Player::HideEquipItem() {
  if (_WeaponObj) _WeaponObj->GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
  if (_ShieldObj) _ShieldObj->GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
  if (_HitObj) _HitObj->GetGameObject().SetActive(false);
}

void Player::UnHideEquipItem() {
  if (_WeaponObj) _WeaponObj->GetTransform().SetLocalScale(_WeaponScale);
  if (_ShieldObj) _ShieldObj->GetTransform().SetLocalScale(_ShieldScale);
}

void Player::SetFace(MyFaceState FaceState) {
  engine::Transform* wow = _transform().Find("Body/Char/Char/Wow");
  if (!wow) return;
  if (FaceState == MyFaceState::Wow) wow->GetGameObject().SetActive(true);
  if (FaceState == MyFaceState::Normal) wow->GetGameObject().SetActive(false);
}

void Player::SetNude() {
  if (engine::Transform* body = _transform().Find("Body/Char/Char/Body"))
    body->GetGameObject().SetActive(false);
  if (engine::Transform* nude = _transform().Find("Body/Char/Char/Nude"))
    nude->GetGameObject().SetActive(true);
}

void Player::PlayAni(PlayerState Ani) {
  static constexpr const char* kStates[] = {"Normal", "Die", "Cry", "Freeze", "Jump"};
  const int index = static_cast<int>(Ani);
  if (index < 0 || index > 4) return;
  engine::Transform* rig = _transform().Find("Body/Char/Char");
  if (!rig) return;
  if (auto* animator = rig->GetGameObject().GetComponent<engine::Animator>()) animator->Play(kStates[index]);
}

void Player::StartShout() { RestartRoutine("ShowShout", ShowShout()); }

engine::Routine Player::ShowShout() {
  if (!_ShoutObj) co_return;
  _ShoutObj->SetActive(true);
  co_await engine::WaitSeconds(kShoutSeconds);
  if (_ShoutObj) _ShoutObj->SetActive(false);
}

void Player::Hold() {
  SetGo(false);
  _AtkStop = true;
}

void Player::RegisterTemplates() {
  engine::Resources::RegisterFamily(
      kMyCharPrefix,
      [](std::string_view name) {
        if (name == kLeagueGhost) return true;
        for (std::string_view skin : TableRegistry::_Skin_DB->rowNames)
          if (skin == name) return true;
        return false;
      },
      [](std::string_view name) {
        return BuildPlayer(name, name == kLeagueGhost ? "LeagueGhost" : "MyChar");
      });
  engine::Resources::Register(kAIPath, BuildAI);
}

}  // namespace qv
