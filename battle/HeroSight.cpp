/*
 * Reacts when a player character enters a hero's sight trigger. Awake finds the hero on the parent
 * object and counts the available talk lines; OnTriggerEnter filters the collider, completes the
 * delivery if this is the leader and the hand-over has begun, then lets both sides speak.
 */
#include "battle/HeroSight.h"

#include "battle/BodyCollider.h"
#include "battle/Hero.h"
#include "battle/MainSceneMgr.h"
#include "battle/MainUIMgr.h"
#include "battle/MyLogType.h"
#include "battle/UnitParts.h"
#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "engine/physics/Collider.h"
#include "engine/random/Random.h"

namespace qv {

void HeroSight::Awake() {
  if (engine::Transform* parent = _transform().Parent()) {
    _Parent = parent;
    _MyUnit = parent->GetGameObject().GetComponent<Hero>();
  }
  // Counted once here, so lines added to the talk table later are not drawn.
  _TalkDbCount = MyUtil::GetTalkDBCount("Hero_Talk_");
  _DoneTalkDbCount = MyUtil::GetTalkDBCount("DeliveryDone_Talk_");
}

std::string HeroSight::GetRandomTalkCode(const std::string& TalkCode, std::int32_t Count) {
  // With a count of 3 the result ends in 1, 2 or 3, such as "TalkDB/Hero_Talk_3".
  const int n = Count > 0 ? engine::Random::RangeInclusive(1, Count) : 1;
  return "TalkDB/" + TalkCode + std::to_string(n);
}

void HeroSight::OnTriggerEnter(engine::Collider& other) {
  Hero* hero = _MyUnit.Get();
  engine::GameObject& object = other.GetGameObject();
  if (!hero || !object.CompareTag(UnitParts::kCharacterTag)) return;
  // The hero's own colliders share its root and must not set off its greeting.
  if (&object.GetTransform().Root() == &hero->GetTransform().Root()) return;
  Unit* visitor = BodyCollider::Of(other);
  if (!visitor || visitor->_Type != MyCharType::Player) return;
  MainSceneMgr* director = MainSceneMgr::Singleton();
  if (hero->_Leader && director && director->_StartDelivery) {
    hero->_DontTalk = false;
    hero->Talk(MyUtil::GetLocalizeTextWithKey("고마워!"));
    MainUIMgr* hud = MainUIMgr::Singleton.Get();
    if (hud) hud->ShowLog(MyLogType::System, MyUtil::GetLocalizeTextWithKey("Done_01"));
    director->StartRoutine("MapClearCountDown", director->MapClearCountDown());
    director->HideDeliveryHere();
    director->ShowDeliveryEffect();
    if (hud) hud->HideLine();
    // The HUD may be absent; the effect is then made without a parent, and the delivery still
    // completes.
    SimpleScript::MakeObjectWithParent("Effect/MainScene/WhiteEffect_01", hud ? hud->_MainUI.Get() : nullptr);
    if (MyAudioMgr::instance) MyAudioMgr::instance->PlaySound("Arrow_01");
  }
  hero->Talk(MyUtil::GetLocalizeTextWithKey(GetRandomTalkCode("Hero_Talk_", _TalkDbCount)));
  visitor->Talk(MyUtil::GetLocalizeTextWithKey(GetRandomTalkCode("DeliveryDone_Talk_", _DoneTalkDbCount)));
  // Switching the sight off is what limits the greeting to one.
  _gameObject().SetActive(false);
}

}  // namespace qv
