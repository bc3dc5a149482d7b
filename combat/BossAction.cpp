/*
 * Plays one boss pattern as a coroutine and undoes its marks on the boss when it stops. Start
 * finds the boss and its body parts, then RunSteps walks the step list, awaiting jumps, waits and
 * groggy spells while the root moves on a tween beside them. Holds taken on the boss are counted
 * in waitHolds_ and jumpHold_, so a hold goes back once, either from its coroutine or from
 * OnDisable. A finished pattern deactivates its own object, which leads to the same OnDisable
 * cleanup.
 */
#include "combat/BossAction.h"

#include "battle/BodyCollider.h"
#include "battle/MainSceneMgr.h"
#include "battle/Monster.h"
#include "battle/MonsterMaker.h"
#include "battle/UnitPartsData.h"
#include "combat/RandomEffectOn.h"
#include "combat/ShakeCamera.h"
#include "core/AutoDespawn.h"
#include "core/MyAudioMgr.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/random/Random.h"
#include "engine/render/MapSymbol.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Settings.h"
#include "engine/ui/TweenPosition.h"

namespace qv {

namespace {

constexpr float kJumpHeight = 5.0f;
const engine::Vector3 kLifted{0.0f, 10.0f, 0.0f};

engine::TweenPosition& Tween(engine::Transform& t, float seconds, engine::Vector3 to, bool world,
                             float (*curve)(float)) {
  engine::TweenPosition& tween = engine::TweenPosition::Begin(t.GetGameObject(), seconds, to, world);
  tween.ignoreTimeScale = false;
  tween.curve = curve;
  return tween;
}

}  // namespace

// Without a boss the object is switched off, which destroys it through OnDisable, and no step
// runs.
void BossAction::Start() {
  Monster* boss = GetComponentInParent<Monster>(true);
  if (!boss) {
    engine::Log::Warning("BossAction: " + _gameObject().Name() + " is not under a boss");
    _gameObject().SetActive(false);
    return;
  }
  _MyUnit = boss;
  engine::Transform& root = boss->GetTransform();
  _BodyObj = root.Find("Body/Char");
  _CustomObj = root.Find("Custom/Obj");
  _Collider = boss->_Collider;
  BodyCollider* body =
      _Collider ? _Collider->GetGameObject().GetComponentInChildren<BodyCollider>(true) : nullptr;
  _BodyCollider = body ? &body->GetTransform() : nullptr;
  _PositionList.clear();
  if (MainSceneMgr* director = MainSceneMgr::Singleton())
    if (engine::GameObject* maker = director->_MonsterMaker.Get())
      if (auto* spawner = maker->GetComponent<MonsterMaker>()) _PositionList = spawner->_PositionList;
  StartRoutine("RunSteps", RunSteps());
}

void BossAction::OnDisable() {
  GiveBackHolds();
  engine::Destroy(&_gameObject(), 0.0f);
}

// Zeroes the counts after giving the holds back, so a second call does nothing. With waitHolds_ at
// 2 the boss gets two BossWait holds back; with the boss gone the counts are just cleared.
void BossAction::GiveBackHolds() {
  Monster* boss = _MyUnit.Get();
  if (boss) {
    for (; waitHolds_ > 0; --waitHolds_) boss->GiveHold(UnitHolds::BossWait, true);
    if (jumpHold_) boss->GiveHold(UnitHolds::Jump, false);
  }
  waitHolds_ = 0;
  if (jumpHold_) {
    // Landed at once: the body and the collider come back within reach.
    SetLifted({0.0f, 0.0f, 0.0f});
    if (_Collider) _Collider->SetLocalScale({1.0f, 1.0f, 1.0f});
    if (_Collider) _Collider->SetLocalPosition({0.0f, 0.0f, 0.0f});
    jumpHold_ = false;
  }
  if (engine::Transform* effect = groggy_.Get())
    if (boss) boss->DespwanTransform(effect);
  groggy_ = nullptr;
}

void BossAction::MoveToPosition(MyActionData ActionData) {
  if (Monster* boss = _MyUnit.Get())
    Tween(boss->GetTransform(), ActionData._Time, ActionData._Position, true, kMoveEasing);
}

void BossAction::SetLifted(engine::Vector3 local) {
  for (const auto& part : {_BodyObj, _CustomObj}) {
    if (!part) continue;
    // A tween still running would move the part away from the position set below.
    if (auto* tween = part->GetGameObject().GetComponent<engine::TweenPosition>()) tween->Stop();
    part->SetLocalPosition(local);
  }
}

// Arcs the lifted parts on z in two equal halves, then drops them to zero. With a time of 0.8 and
// a height of 5 they go from (0, 10, 0) to (0, 10, 5) in 0.4 seconds and back in another 0.4.
engine::Routine BossAction::Jump(MyActionData ActionData) {
  Monster* boss = _MyUnit.Get();
  if (!boss) co_return;
  // A jump stopped halfway leaves its hold taken, so the next one takes no second hold.
  if (!jumpHold_) boss->TakeHold(UnitHolds::Jump, false);
  jumpHold_ = true;
  // Collider growth left over from an earlier landing would overwrite the full scale set next.
  StopRoutine("BodyColliderAni");
  if (_Collider) {
    _Collider->SetLocalScale({1.0f, 1.0f, 1.0f});
    _Collider->SetLocalPosition(kLifted);
  }
  SetLifted(kLifted);
  const float half = ActionData._Time * 0.5f;
  const engine::Vector3 top = kLifted + engine::Vector3{0.0f, 0.0f, ActionData._Height};
  for (const auto& part : {_BodyObj, _CustomObj})
    if (part) Tween(*part, half, top, false, &engine::TweenCurve::EaseOutCubic);
  boss->ShowBodyEffectWithGameObject(kJumpEffect, false);
  co_await engine::WaitSeconds(half);
  for (const auto& part : {_BodyObj, _CustomObj})
    if (part) Tween(*part, half, kLifted, false, &engine::TweenCurve::EaseInCubic);
  co_await engine::WaitSeconds(half);
  StartRoutine("BodyColliderAni", BodyColliderAni());
  SetLifted({0.0f, 0.0f, 0.0f});
  // The boss may have been destroyed during the waits, so the pointer is read afresh.
  boss = _MyUnit.Get();
  if (!boss) co_return;
  boss->ShowBodyEffectWithGameObject(kLandEffect, false);
  if (ShakeCamera* camera = ShakeCamera::_myShakeCam.Get()) camera->StartShake(3.0f);
  if (jumpHold_) boss->GiveHold(UnitHolds::Jump, false);
  jumpHold_ = false;
  if (_Collider) _Collider->SetLocalPosition({0.0f, 0.0f, 0.0f});
}

// Grows the collider back in ten steps of 0.01 seconds, about a tenth of a second in all, or
// longer when frames are slow.
engine::Routine BossAction::BodyColliderAni() {
  // Whole hundredths: 0.02, 0.12, ... 0.92, then full size.
  for (int s = 2; s <= 100; s += 10) {
    const float f = static_cast<float>(s) / 100.0f;
    if (_Collider) _Collider->SetLocalScale({f, f, f});
    co_await engine::WaitSeconds(0.01f);
  }
  if (_Collider) _Collider->SetLocalScale({1.0f, 1.0f, 1.0f});
}

// The hold is counted only if one was taken, and the test after the wait avoids giving back one
// that GiveBackHolds has already returned.
engine::Routine BossAction::Wait(float WaitTime) {
  if (Monster* boss = _MyUnit.Get()) {
    boss->TakeHold(UnitHolds::BossWait, true);
    ++waitHolds_;
  }
  co_await engine::WaitSeconds(WaitTime);
  if (Monster* boss = _MyUnit.Get(); boss && waitHolds_ > 0) {
    boss->GiveHold(UnitHolds::BossWait, true);
    --waitHolds_;
  }
}

// Shares the BossWait hold and counter with Wait. groggy_ remembers the effect so that
// GiveBackHolds can remove it when the pattern is cut short.
engine::Routine BossAction::StartGroggy(float GroggyTime) {
  Monster* boss = _MyUnit.Get();
  if (!boss) co_return;
  boss->TakeHold(UnitHolds::BossWait, true);
  ++waitHolds_;
  if (engine::Transform* effect = boss->ShowBodyEffectWithGameObject(kGroggyEffect, true)) {
    effect->SetParent(&boss->GetTransform());
    groggy_ = effect;
  }
  co_await engine::WaitSeconds(GroggyTime);
  boss = _MyUnit.Get();
  if (!boss) co_return;
  if (waitHolds_ > 0) {
    boss->GiveHold(UnitHolds::BossWait, true);
    --waitHolds_;
  }
  if (engine::Transform* effect = groggy_.Get()) boss->DespwanTransform(effect);
  groggy_ = nullptr;
}

// Takes the steps by reference because some cases zero _Duration to shorten the wait at the bottom
// of the loop. Inside the switch, break leaves only the switch, so a move or skill without a
// target still waits out its time; losing the boss ends the loop.
engine::Routine BossAction::RunSteps() {
  for (MyBossActionList& step : _BossActionList) {
    Monster* boss = _MyUnit.Get();
    if (!boss) break;
    Unit* target = boss->_Target.Get();
    switch (step._ActionType) {
      case BossActionType::RandomMove:
      case BossActionType::GotoPlayer: {
        if (!target) break;
        engine::Vector3 to;
        if (step._ActionType == BossActionType::RandomMove) {
          // Points destroyed since Start are dropped before the draw, so the index lands on a live
          // one.
          std::erase_if(_PositionList, [](const engine::Ref<engine::Transform>& p) { return !p; });
          if (_PositionList.empty()) {
            engine::Log::Warning("BossAction: " + _gameObject().Name() + " has no spawn points to move to");
            break;
          }
          const int i = engine::Random::Range(0, static_cast<int>(_PositionList.size()));
          to = _PositionList[static_cast<std::size_t>(i)]->Position();
        } else {
          to = target->GetTransform().Position();
          // Aims the collider, not the root, at the target: with the target at x 5 and a collider
          // offset of 1, the root goes to x 4.
          if (_BodyCollider) to = to - _BodyCollider->LocalPosition();
        }
        // This only starts the tween and returns at once, so the root travels while the jump,
        // given the same duration, plays on the body.
        MoveToPosition({0.0f, step._Duration, to});
        if (step._Jump) {
          StopRoutine("Jump");
          co_await StartRoutine("Jump", Jump({kJumpHeight, step._Duration, {}}));
        }
        break;
      }
      case BossActionType::UseSkill:
        if (!target) break;
        if (MyAudioMgr::instance) MyAudioMgr::instance->PlaySound("MobSkill_01");
        // The skill runs as the boss's own routine and isn't awaited; the zeroed duration leaves
        // just the finish delay before the next step.
        boss->StartRoutine("StartBossSkill", boss->StartBossSkill({step._SkillCode, step._MultyDamage}));
        step._Duration = 0.0f;
        break;
      case BossActionType::Groggy:
        co_await engine::WaitSeconds(0.1f);
        co_await StartRoutine("StartGroggy", StartGroggy(step._Duration));
        break;
      case BossActionType::Wait:
        co_await engine::WaitSeconds(0.1f);
        co_await StartRoutine("Wait", Wait(step._Duration));
        break;
      case BossActionType::SafeMode:
        co_await engine::WaitSeconds(0.1f);
        if (Monster* b = _MyUnit.Get()) b->StartSafeMode(step._Duration);
        step._Duration = 0.0f;
        // Skips the wait at the bottom, finish delay included, so the next step doesn't wait for
        // safe mode to end.
        continue;
    }
    co_await engine::WaitSeconds(step._Duration + step._FinishDelay);
  }
  _gameObject().SetActive(false);
}

// The steps are copied into the new component, so durations zeroed by RunSteps don't reach the
// registered list and the next copy starts with full times.
engine::GameObject* BossAction::Build(const std::string& name, const std::vector<MyBossActionList>& steps) {
  engine::GameObject& root = engine::GameObject::Create(name);
  root.AddComponent<BossAction>()._BossActionList = steps;
  return &root;
}

void BossAction::RegisterTemplates() {
  std::string error;
  const auto entries = UnitPartsData::ReadFile(engine::Settings::DataDir() / MyBossActionList::kFile, error);
  if (!error.empty())
    engine::Log::Error(std::string("data/") + MyBossActionList::kFile + " does not read: " + error);
  for (const auto& [code, json] : entries) {
    std::string why;
    auto steps = MyBossActionList::ListFromJson(json, why);
    if (!steps) {
      engine::Log::Error(std::string("data/") + MyBossActionList::kFile + " " + code + ": " + why);
      continue;
    }
    // The list is captured by value because steps ends with this loop pass. BossActionMgr builds
    // the same path from a code, so the prefix must match there.
    engine::Resources::Register("Skill/BossSkill/" + code,
                                [code, list = *steps] { return Build(code, list); });
  }
  struct Effect {
    const char* path;
    float seconds;
    char glyph;
  };
  // The groggy stars stay until the boss wakes; the jump's dust and the landing's ring are brief.
  for (Effect e :
       {Effect{kGroggyEffect, 30.0f, '~'}, Effect{kJumpEffect, 0.6f, '\0'}, Effect{kLandEffect, 0.8f, 'o'}}) {
    engine::Resources::Register(e.path, [e] {
      std::string_view path(e.path);
      // Keeps the part after the last slash: Effect/MainScene/Groggy_01 becomes Groggy_01.
      engine::GameObject& root = engine::GameObject::Create(std::string(path.substr(path.rfind('/') + 1)));
      if (e.glyph) root.AddComponent<engine::MapSymbol>(e.glyph, engine::MapSymbol::Kind::Other, 2);
      if (std::string_view(e.path) == kLandEffect) {
        // Dust puffs round the landing, each restarted on its own beat.
        for (int i = 0; i < 3; ++i)
          engine::GameObject::Create("Dust_" + std::to_string(i), &root)
              .AddComponent<engine::SpriteRenderer>()
              .SetSprite("BossJumpDust_01");
        root.AddComponent<RandomEffectOn>();
      }
      root.AddComponent<AutoDespawn>()._DespawnTime = e.seconds;
      return &root;
    });
  }
}

}  // namespace qv
