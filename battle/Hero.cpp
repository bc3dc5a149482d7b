/*
 * Builds the hero template from unit parts and content data, then gives each hero random speeds,
 * gear and a swing loop. BuildHero assembles the objects and their CharData; Awake then sets the
 * unit type, and Start draws the speeds, starts AutoAtk and hangs a weapon and shield on their
 * mounts. _AtkStop is the switch through which Hold and SetJustSprite pause AutoAtk. The draw
 * source, the still-picture flag and the name must be set before Start, which reads all three.
 */
#include "battle/Hero.h"

#include <cstdio>
#include <memory>

#include "battle/AI.h"
#include "battle/Char_Info.h"
#include "battle/HeroSight.h"
#include "battle/Player.h"
#include "battle/UnitParts.h"
#include "battle/UnitPartsData.h"
#include "combat/AutoAngle.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/random/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "shops/CharData.h"

namespace qv {

namespace {

// The same key finds the parts and the content entry, so the picture and the stats belong
// together.
constexpr const char* kFamily = "Hero_01";

// Walks the whole tree below the model by recursion; the transform passed in keeps its own layer.
void SetLayerBelow(engine::Transform& model, int layer) {
  for (engine::Transform* child : model.Children()) {
    child->GetGameObject().SetLayer(layer);
    SetLayerBelow(*child, layer);
  }
}

engine::GameObject* BuildHero() {
  const auto& content = UnitPartsData::Content("units");
  const auto found = content.find(kFamily);
  engine::GameObject& root =
      UnitParts::Build(kFamily, UnitPartsData::Family("units", kFamily), "Hero_Sprite_01");
  engine::GameObject& picture = root.GetTransform().Find("Body/Char")->GetGameObject();
  engine::GameObject& weapon = engine::GameObject::Create("Weapon", &picture);
  engine::GameObject& shield = engine::GameObject::Create("Shield", &picture);

  engine::GameObject& sight = engine::GameObject::Create("HeroSight", &root);
  sight.SetLayer(UnitParts::kSightLayer);
  engine::SphereCollider& sphere = sight.AddComponent<engine::SphereCollider>();
  // The radius falls back to 2.0 both when the family has no content entry and when the entry has
  // no "sight" value.
  sphere.SetRadius(found != content.end() ? found->second.value("sight", 2.0f) : 2.0f);
  sphere.SetIsTrigger(true);
  sight.AddComponent<HeroSight>();

  auto data = std::make_shared<CharData>();
  if (found != content.end()) {
    data->_PassiveData._MaxHP = found->second.value("hp", 1000);
    data->_PassiveData._ATK = found->second.value("atk", 1);
    data->_PassiveData._DEF = found->second.value("def", 0);
  }
  // Copied after the content values are applied, so the hero starts at full health whether the
  // maximum came from the data or from CharData's default.
  data->_HP = data->_PassiveData._MaxHP;

  Hero& hero = root.AddComponent<Hero>();
  hero._CharData = std::move(data);
  hero._WeaponObj = &weapon;
  hero._ShieldObj = &shield;
  hero._HeroSprite = picture.GetComponent<engine::SpriteRenderer>();
  hero._AtkSound = {"Attack_01", "Attack_02"};
  hero._DamageSound = {"Damage_01"};
  // The name matters: SetJustSprite looks for a child called "AI" to switch it off.
  if (engine::GameObject* ai = SimpleScript::MakeObjectWithParent(Player::kAIPath, &root)) ai->SetName("AI");
  return &root;
}

}  // namespace

void Hero::Awake() {
  Unit::Awake();
  _Type = MyCharType::Hero;
  if (engine::Transform* sight = _transform().Find("HeroSight")) _HeroSight = &sight->GetGameObject();
}

void Hero::Start() {
  if (_CharData) {
    _CharData->_PassiveData._ATKSpeed = Draws().Range(1.0f, 3.0f);
    _CharData->_PassiveData._MoveSpeed = Draws().Range(2.5f, 4.0f);
  }
  StartAutoAtk();
  // Scales the body's present mass, so a second run of Start would leave a hundredth of it.
  if (engine::Rigidbody* body = _Rigidbody.Get()) body->SetMass(body->Mass() * 0.1f);
  // The drawn range of 2.5 to 4.0 becomes 0.25 to 0.4; a draw of 3.0 walks at 0.3.
  if (_CharData) _CharData->_PassiveData._MoveSpeed *= 0.1f;
  MakeRandomEquip("Item/Weapon/", "Weapon", UserMgr::_AllWeaponList.size(), _WeaponObj.Get());
  MakeRandomEquip("Item/Shield/", "Shield", UserMgr::_AllShieldList.size(), _ShieldObj.Get());
  if (!_JustSprite) MakeCharHpWithName("Hp_Red", _Name, Char_Info::kHeroPath, false);
}

// Pads the number to six digits, so n = 12 gives "Weapon_000012"; the result has to match a
// registered model name below the folder.
std::string Hero::EquipModelCode(const char* family, int n) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%06d", n);
  return std::string(family) + "_" + digits;
}

void Hero::MakeRandomEquip(const char* folder, const char* family, std::size_t count,
                           engine::GameObject* mount) {
  // No model of that family at all: the hero goes without rather than drawing from 1 to 0.
  if (count == 0 || !mount) return;
  // Models are numbered from 1, so both ends are included: a count of 5 draws 1 to 5.
  const int n = Draws().RangeInclusive(1, static_cast<int>(count));
  if (engine::GameObject* model =
          SimpleScript::MakeObjectWithParent(folder + EquipModelCode(family, n), mount))
    SetLayerBelow(model->GetTransform(), kEquipLayer);
}

void Hero::SetJustSprite() {
  _JustSprite = true;
  if (engine::Transform* body = _transform().Find("Body"))
    if (auto* angle = body->GetGameObject().GetComponent<AutoAngle>()) angle->SetEnabled(false);
  for (const char* child : {"Talk", "AI"})
    if (engine::Transform* t = _transform().Find(child)) t->GetGameObject().SetActive(false);
  if (_Collider) _Collider->GetGameObject().SetActive(false);
  _AtkStop = true;
  SetGo(false);
}

// AutoAtk reads the flag only at the top of its loop, so a swing already under way still runs to
// its end.
void Hero::Hold() {
  SetGo(false);
  _AtkStop = true;
}

// The texture is checked first, so an unknown name leaves the present picture in place and is
// logged.
void Hero::SetHeroSprtie(const std::string& SpriteName) {
  const std::string texture = kPictureFolder + SpriteName;
  if (!engine::Resources::HasName(engine::AssetKind::Texture, texture)) {
    engine::Log::Error("Hero: no picture " + texture);
    return;
  }
  if (engine::SpriteRenderer* sprite = _HeroSprite.Get()) sprite->SetSprite(texture);
}

// Scaled to nothing rather than switched off, because AutoAtk switches the weapon back on at every
// swing.
void Hero::HideEquipItem() {
  if (_WeaponObj) _WeaponObj->GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
  if (_ShieldObj) _ShieldObj->GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
}

void Hero::StartAutoAtk() { StartRoutine("StartAutoAtk", AutoAtk()); }

// Each round turns the hit object on for 0.1 s, then rests for 1 / _ATKSpeed: at speed 2.0 that is
// 0.5 s. The first random delay of up to half a second keeps heroes created together from swinging
// in step. _HitObj is looked up again after the waits because it may be destroyed meanwhile.
engine::Routine Hero::AutoAtk() {
  if (!_HitObj) co_return;
  co_await engine::WaitSeconds(Draws().Range(0.0f, 0.5f));
  for (;;) {
    engine::GameObject* hit = _HitObj ? &_HitObj->GetGameObject() : nullptr;
    if (!hit) co_return;
    if (_AtkStop) {
      hit->SetActive(false);
      // Giving up the frame here is essential: without it a stopped hero would loop forever inside
      // one frame.
      co_await engine::NextFrame();
      continue;
    }
    ChangeUnitID();
    // Off and on again restarts the weapon's swing animation.
    if (engine::GameObject* weapon = _WeaponObj.Get()) {
      weapon->SetActive(false);
      weapon->SetActive(true);
    }
    co_await engine::NextFrame();
    if (_HitObj) _HitObj->GetGameObject().SetActive(true);
    co_await engine::WaitSeconds(0.1f);
    if (_HitObj) _HitObj->GetGameObject().SetActive(false);
    const float speed = _CharData ? _CharData->_PassiveData._ATKSpeed : 1.0f;
    // A speed of zero or less would divide by zero or give a negative wait, so it rests one second
    // instead.
    co_await engine::WaitSeconds(speed > 0.0f ? 1.0f / speed : 1.0f);
  }
}

// Has to run before anything is made from these paths: HeroMaker creates heroes from kPath, and
// HeroSight creates the white effect.
void Hero::RegisterTemplates() {
  engine::Resources::Register(kPath, BuildHero);
  engine::Resources::Register("Effect/MainScene/WhiteEffect_01",
                              [] { return &TemplateParts::WhiteFlash("WhiteEffect_01", 50, 1.0f, 0.5f); });
}

}  // namespace qv
