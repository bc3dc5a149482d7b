/*
 * Carries a coin from leaving the pool to going back to it. SetGetCoin puts it in play and starts
 * the blink timer, while OnTriggerStay waits for a finished jump and a permitted collector before
 * Collect pays out. Timer and pickup both end in Despawn, and the shared _isDespawn flag lets only
 * the first of them count. RegisterTemplates builds the coin and the floating text shown on a
 * pickup.
 */
#include "combat/Coin.h"

#include <string>

#include "battle/BodyCollider.h"
#include "battle/MainSceneMgr.h"
#include "battle/MyCharType.h"
#include "battle/Pet.h"
#include "battle/Unit.h"
#include "combat/CoinData.h"
#include "combat/GetCoinEffect.h"
#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/SetWorldPostionToUIScreenScript.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/pool/ObjectPool.h"
#include "engine/random/Random.h"
#include "engine/render/MapSymbol.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"
#include "shops/CharData.h"

namespace qv {

namespace {

constexpr const char* kCharacterTag = "Character";
constexpr char kGlyph = '$';
constexpr int kEffectDepth = 40;
const engine::Color kEffectColour{1.0f, 0.84f, 0.2f};

}  // namespace

void Coin::SetGetCoin(std::int32_t coin) {
  _isDespawn = false;
  _GetCoin = coin;
  // A coin taken in the dark half of a blink went back to the pool with its model off, so each new
  // use switches it on again.
  if (engine::Transform* model = _CoinObj.Get()) model->GetGameObject().SetActive(true);
  RestartRoutine("HideCoin", HideCoin());
}

std::int32_t Coin::ApplyIncCoinPassive(const CharData& chardata, std::int32_t GetCoin) {
  const float inc = chardata._PassiveData._IncCoin;
  // A zero or negative bonus leaves the value untouched, so the passive can't lower a payment.
  if (inc <= 0.0f) return GetCoin;
  // Single precision on purpose: 15 % of 10 comes to just under 1.5 and pays 1.
  const float bonus = static_cast<float>(GetCoin) * (inc * 0.01f);
  return GetCoin + SimpleScript::ConvertInt(bonus);
}

engine::Routine Coin::HideCoin() {
  // With a _HideCount of 8 the wait is 4.8 to 8 seconds. The ten blinks of 0.05 s off and 0.05 s
  // on add one more second, and the coin can still be taken during them because only the model is
  // switched.
  co_await engine::WaitSeconds(engine::Random::Range(0.6f * _HideCount, _HideCount));
  for (int blink = 0; blink < kBlinks; ++blink) {
    if (engine::Transform* model = _CoinObj.Get()) model->GetGameObject().SetActive(false);
    co_await engine::WaitSeconds(kBlinkSeconds);
    if (engine::Transform* model = _CoinObj.Get()) model->GetGameObject().SetActive(true);
    co_await engine::WaitSeconds(kBlinkSeconds);
  }
  Despawn();
}

void Coin::Despawn() {
  // Timer and pickup both lead here; without this check a coin could be handed to the pool twice.
  if (_isDespawn) return;
  engine::Transform& self = _transform();
  const engine::Vector3 at = self.Position();
  self.SetPosition({at.x, kDespawnHeight, at.z});
  _isDespawn = true;
  // After a pickup the timer is still pending. Left running, it would go on switching the model of
  // a coin that is already out of play.
  StopRoutine("HideCoin");
  if (engine::SphereCollider* sphere = _SC.Get()) sphere->SetEnabled(false);
  // Speed left over from this use would otherwise move the parked coin or carry over into its next
  // one.
  if (engine::Rigidbody* body = _Rigidbody.Get()) body->SetVelocity({});
  MainSceneMgr* director = MainSceneMgr::Singleton();
  engine::ObjectPool* pool = director ? director->_Pool.Get() : nullptr;
  engine::ObjectPool::DespawnOrDestroy(pool, _gameObject());
}

// Contacts made before the jump is done are ignored. Because this is called for as long as the
// contact lasts, a coin that lands while already touching its collector is still picked up.
void Coin::OnTriggerStay(engine::Collider& other) {
  // A coin pays once: the pet and the character may both touch it in one physics step.
  if (_isDespawn || !_JumpDone || other.GetGameObject().Tag() != kCharacterTag) return;
  auto* body = other.GetGameObject().GetComponent<BodyCollider>();
  Unit* unit = body ? body->GetUnitComponent() : nullptr;
  if (!unit || !Collects(*unit)) return;
  Collect(*unit);
}

// Among pets only the item pet qualifies, and among players only the one whose transform the
// director holds as _MyChar. Other unit types, and players while there is no director, get false
// and the coin stays where it is.
bool Coin::Collects(const Unit& unit) const {
  if (unit._Type == MyCharType::Pet) {
    const auto* pet = dynamic_cast<const Pet*>(&unit);
    return pet && pet->_PetType == MyPetType::ItemPet;
  }
  if (unit._Type != MyCharType::Player) return false;
  MainSceneMgr* director = MainSceneMgr::Singleton();
  return director && director->_MyChar.Get() == &unit.GetTransform();
}

// Pays the owner, adds to the battle's tally, shows the text and only then gives the coin back.
// Missing audio, owner or label pool skips just that step, so the coin leaves play in every case.
void Coin::Collect(Unit& unit) {
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound("GetCoin");
  // The active character's bonus, also when the pet takes the coin.
  const std::shared_ptr<CharData> current = MyUtil::GetCurrentCharData();
  const std::int32_t value = current ? ApplyIncCoinPassive(*current, _GetCoin) : _GetCoin;
  if (UserMgr* owner = UserMgr::Singleton.Get()) owner->AddCoin(value);
  // This is the director's static total, not the coin's own _GetCoin. It takes the value with the
  // bonus, the same amount the owner and the floating text receive.
  MainSceneMgr::_GetCoin += value;
  MainSceneMgr* director = MainSceneMgr::Singleton();
  if (engine::ObjectPool* labels = director ? director->_UIPool.Get() : nullptr) {
    if (engine::GameObject* text = labels->Spawn(_GetCoinEffect)) {
      // The text follows whoever took the coin, so it appears over the pet when the pet fetched
      // it.
      if (auto* follow = text->GetComponent<SetWorldPostionToUIScreenScript>())
        follow->SetTarget(unit.GetGameObject());
      if (auto* effect = text->GetComponent<GetCoinEffect>()) effect->SetGetCoinEffect(value);
    }
  }
  Despawn();
}

void Coin::RegisterTemplates() {
  // The numbers are read once, at registration, and copied into the builder. A later change to the
  // content file has no effect until the templates are registered again.
  const CoinData numbers = CoinData::Content();
  engine::Resources::Register(std::string(kPath), [numbers] {
    engine::GameObject& root = engine::GameObject::Create("Coin");
    // Tagged as a drop: the pet's sight fetches what carries the tag.
    root.SetTag(JumpMoveItem::kItemTag);
    engine::Rigidbody& body = root.AddComponent<engine::Rigidbody>();
    body.SetUseGravity(false);
    body.SetMass(numbers._Mass);
    body.SetDrag(numbers._Drag);
    engine::SphereCollider& sphere = root.AddComponent<engine::SphereCollider>();
    sphere.SetRadius(numbers._Radius);
    // The symbol sits on the model, so the map shows the coin blink out.
    engine::GameObject& model = engine::GameObject::Create("Coin", &root);
    model.AddComponent<engine::MapSymbol>(kGlyph, engine::MapSymbol::Kind::Pickup, 3);
    engine::GameObject& jump = engine::GameObject::Create("Jump", &model);
    Coin& coin = root.AddComponent<Coin>();
    coin._HideCount = numbers._HideCount;
    coin._Rigidbody = &body;
    coin._SC = &sphere;
    coin._CoinObj = &model.GetTransform();
    coin._JumpObj = &jump.GetTransform();
    coin._GetCoinEffect = std::string(kEffectPath);
    return &root;
  });
  engine::Resources::Register(std::string(kEffectPath), [] {
    engine::GameObject& root = engine::GameObject::Create("GetCoinEffect");
    root.AddComponent<engine::Widget>().SetDepth(kEffectDepth);
    auto& follow = root.AddComponent<SetWorldPostionToUIScreenScript>();
    follow.AddPos = {0.0f, 60.0f, 0.0f};
    GetCoinEffect& effect = root.AddComponent<GetCoinEffect>();
    engine::Label& label = TemplateParts::Text(root, "Label", "", kEffectDepth + 1, {}, {200, 40});
    label.SetColor(kEffectColour);
    effect._Label = &label;
    return &root;
  });
}

}  // namespace qv
