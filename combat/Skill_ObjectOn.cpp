/*
 * Plays a staged effect: a ground mark fades in, then the listed objects come on one after another
 * while the mark fades out. Awake hides the objects and gathers the mark's materials in _MarkMat,
 * which both fades rely on. Start places the effect, runs StartSkill, and beside it one of two
 * routines that end in Die.
 */
#include "combat/Skill_ObjectOn.h"

#include "battle/MainSceneMgr.h"
#include "combat/ShakeCamera.h"
#include "core/SimpleScript.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace qv {

namespace {
constexpr const char* kTint = "_TintColor";
}  // namespace

void Skill_ObjectOn::Awake() {
  _Mark = _transform().Find("Mark");
  for (const auto& object : _ObjList)
    if (object) object->SetActive(false);
  SetMarkMat();
}

void Skill_ObjectOn::SetMarkMat() {
  _MarkMat.clear();
  if (!_Mark) return;
  for (engine::Transform* piece : _Mark->Children())
    if (auto* renderer = piece->GetGameObject().GetComponent<engine::Renderer>())
      _MarkMat.push_back(renderer->GetMaterialInstance());
  if (_MarkMat.empty()) {
    engine::Log::Warning("Skill_ObjectOn: " + _gameObject().Name() + " has a mark without pieces");
    return;
  }
  SetMarkAlpha(0);
}

// The first material's colour is written to all of them, so the pieces of a mark end up sharing
// one tint.
void Skill_ObjectOn::SetMarkAlpha(int hundredths) {
  if (_MarkMat.empty()) return;
  engine::Color c = _MarkMat.front()->GetColor(kTint);
  c.a = static_cast<float>(hundredths) / 100.0f;
  for (const auto& material : _MarkMat) material->SetColor(kTint, c);
}

void Skill_ObjectOn::Start() {
  MainSceneMgr::MyDestroyObject.Add(this, &Skill_ObjectOn::Die);
  subscribed_ = true;
  CheckAutoTarget();
  CheckLoaclAngle();
  StartRoutine("StartSkill", StartSkill());
  // A lifetime of 0 means none is set, and the effect then lasts until its children are gone.
  if (_DestroyTime != 0.0f) {
    StartRoutine("DestroyObj", DestroyObj());
  } else {
    StartRoutine("CheckChildCount", CheckChildCount());
  }
}

void Skill_ObjectOn::OnDestroy() {
  if (subscribed_) MainSceneMgr::MyDestroyObject.Remove(this, &Skill_ObjectOn::Die);
  subscribed_ = false;
}

// Clears the flag so that OnDestroy does not remove the handler a second time.
void Skill_ObjectOn::Die() {
  if (subscribed_) MainSceneMgr::MyDestroyObject.Remove(this, &Skill_ObjectOn::Die);
  subscribed_ = false;
  engine::Destroy(&_gameObject());
}

// Reads the target once, at Start; the effect does not follow it afterwards. Height is set to 0.
void Skill_ObjectOn::CheckAutoTarget() {
  if (!_AutoTarget || !_Target) return;
  const engine::Vector3 p = _Target->Position();
  _transform().SetPosition({p.x, 0.0f, p.z});
}

void Skill_ObjectOn::CheckLoaclAngle() {
  if (_LocalAngle && _Shooter) _transform().SetEulerAngles(_Shooter->EulerAngles());
}

engine::Routine Skill_ObjectOn::StartSkill() {
  // The counter moves only inside the loop over materials, so an empty list would never finish;
  // HideMark relies on this same check.
  if (!_MarkMat.empty()) {
    // Each piece of a pass a step brighter than the one before; whole hundredths keep the ends.
    for (int a = 0; a <= 100;) {
      engine::Color c = _MarkMat.front()->GetColor(kTint);
      // With three materials the first pass gives 0, 0.02, 0.04 and the next starts at 0.06; the
      // 17th gives 0.96, 0.98, 1. A single material needs 51 passes, so more pieces fade in
      // faster.
      for (const auto& material : _MarkMat) {
        c.a = static_cast<float>(a) / 100.0f;
        material->SetColor(kTint, c);
        a += 2;
      }
      co_await engine::WaitSeconds(0.01f);
    }
    co_await engine::WaitSeconds(0.5f);
    // Runs as its own routine, so the objects below start to appear while the mark is still
    // fading.
    StartRoutine("HideMark", HideMark());
  }
  if (_RandomObjectOn) SimpleScript::ShuffleArray(_ObjList);
  for (const auto& object : _ObjList) {
    if (!object) continue;
    if (_ShakeCam != 0.0f)
      if (ShakeCamera* camera = ShakeCamera::_myShakeCam.Get())
        camera->StartShake(_ShakeCam, object->GetTransform().Position());
    object->SetActive(true);
    if (_RandomAngle)
      object->GetTransform().SetEulerAngles(
          {0.0f, static_cast<float>(engine::Random::RangeInclusive(0, 359)), 0.0f});
    co_await engine::WaitSeconds(_ObjectOnTime);
  }
}

engine::Routine Skill_ObjectOn::HideMark() {
  for (int a = 100; a >= 0;) {
    engine::Color c = _MarkMat.front()->GetColor(kTint);
    for (const auto& material : _MarkMat) {
      // The counter can drop below 0 within a pass: two materials end on 0 and -2, and the second
      // is held at 0.
      c.a = static_cast<float>(std::max(a, 0)) / 100.0f;
      material->SetColor(kTint, c);
      a -= 2;
    }
    co_await engine::WaitSeconds(0.01f);
  }
}

// Runs from Start beside StartSkill, so the mark's fade and pause use up part of _DestroyTime.
engine::Routine Skill_ObjectOn::DestroyObj() {
  co_await engine::WaitSeconds(_DestroyTime);
  Die();
}

engine::Routine Skill_ObjectOn::CheckChildCount() {
  for (;;) {
    co_await engine::WaitSeconds(0.1f);
    // The mark is scenery, not one of the pieces the effect waits for.
    int pieces = 0;
    for (engine::Transform* child : _transform().Children())
      if (child != _Mark.Get()) ++pieces;
    if (pieces == 0) {
      Die();
      co_return;
    }
  }
}

}  // namespace qv
