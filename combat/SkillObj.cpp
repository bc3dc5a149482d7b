/*
 * Runs one area of a skill: a warning mark fades in and out, then a picture appears and a hit box
 * opens for a set time. SetSkillTime must come first, as it looks up the child objects, hides them
 * and stores the timings that the routines read. StartSkill launches the fades and HitOn as
 * separate routines and does not wait for them to end.
 */
#include "combat/SkillObj.h"

#include "battle/Unit.h"
#include "combat/Hit.h"
#include "combat/ShakeCamera.h"
#include "engine/render/MapSymbol.h"
#include "engine/render/SpriteRenderer.h"

namespace qv {

void SkillObj::SetSkillTime(float HideMarkTime, float HitStartDelay, float HitDuration, bool ShakeCam,
                            float ATKSpeed) {
  if (_SkillObj) _SkillObj->SetActive(false);
  if (_HitObj) _HitObj->SetActive(false);
  SetMarkMat();
  SetHit();
  SetSkillObj();
  _HideTime = HideMarkTime;
  _HitStartDelay = HitStartDelay;
  _HitDuration = HitDuration;
  _ShakeCam = ShakeCam;
  _ATKSpeed = ATKSpeed;
}

void SkillObj::SetMarkMat() {
  engine::Transform* mark = _transform().Find("Mark");
  if (!mark) {
    _MarkMat.reset();
    return;
  }
  // Set even when Mark holds no sprites: an engaged _MarkMat is what makes StartSkill wait for the
  // warning time.
  _MarkMat.emplace();
  for (engine::SpriteRenderer* sprite : mark->GetComponentsInChildren<engine::SpriteRenderer>(true))
    _MarkMat->emplace_back(sprite);
  SetMarkAlpha(0.0f);
}

void SkillObj::SetHit() {
  _Hit = GetComponentInChildren<Hit>(true);
  _HitObj = _Hit ? &_Hit->GetGameObject() : nullptr;
  if (_HitObj) _HitObj->SetActive(false);
}

void SkillObj::SetSkillObj() {
  engine::Transform* picture = _transform().Find("SkillObj");
  _SkillObj = picture ? &picture->GetGameObject() : nullptr;
  if (_SkillObj) _SkillObj->SetActive(false);
}

void SkillObj::SetMarkAlpha(float alpha) {
  if (!_MarkMat) return;
  for (const auto& sprite : *_MarkMat) {
    if (!sprite) continue;
    engine::Color c = sprite->GetColor();
    c.a = alpha;
    sprite->SetColor(c);
  }
  // The map shows the warning while it can be seen.
  if (engine::Transform* mark = _transform().Find("Mark"))
    for (engine::MapSymbol* symbol : mark->GetComponentsInChildren<engine::MapSymbol>(true))
      symbol->SetEnabled(alpha > 0.0f);
}

engine::Routine SkillObj::StartSkill() {
  if (_MarkMat) {
    StartRoutine("UnHideMarkSprite", UnHideMarkSprite());
    co_await engine::WaitSeconds(_HideTime);
    StartRoutine("HideMarkSprite", HideMarkSprite());
  } else {
    co_await engine::NextFrame();
  }
  // HitOn counts its own delay from here: with a mark, _HideTime 2 and _HitStartDelay 0.5 open the
  // hit box about 2.5 seconds after the start. The picture does not wait for that delay.
  StartRoutine("HitOn", HitOn());
  if (_SkillObj) _SkillObj->SetActive(true);
  if (_ShakeCam)
    if (ShakeCamera* camera = ShakeCamera::_myShakeCam.Get())
      camera->StartShake(4.0f, _transform().Position());
}

engine::Routine SkillObj::UnHideMarkSprite() {
  // Whole steps of 0.08 so the last alpha set is 0.96, as the fade was tuned.
  for (int step = 0; step * 8 <= 100; ++step) {
    SetMarkAlpha(static_cast<float>(step * 8) / 100.0f);
    co_await engine::WaitSeconds(0.02f);
  }
}

engine::Routine SkillObj::HideMarkSprite() {
  // The steps run 100, 92 and so on down to 4 and miss 0, so the alpha is set to 0 after the loop.
  for (int step = 100; step >= 0; step -= 8) {
    SetMarkAlpha(static_cast<float>(step) / 100.0f);
    co_await engine::WaitSeconds(0.01f);
  }
  SetMarkAlpha(0.0f);
}

engine::Routine SkillObj::HitOn() {
  co_await engine::WaitSeconds(_HitStartDelay);
  // A hit box strikes a body once per swing id, so a fresh id lets this opening hit bodies struck
  // earlier.
  if (_Hit)
    if (Unit* caster = _Hit->_MyUnit.Get()) caster->ChangeUnitID();
  if (_HitObj) _HitObj->SetActive(true);
  if (_ATKSpeed > 0.0f) StartRoutine("AutoFlickeringHit", AutoFlickeringHit());
  co_await engine::WaitSeconds(_HitDuration);
  // Stopped before the box is closed; otherwise the flicker would open it again.
  if (_ATKSpeed > 0.0f) StopRoutine("AutoFlickeringHit");
  if (_HitObj) _HitObj->SetActive(false);
}

engine::Routine SkillObj::AutoFlickeringHit() {
  // Seconds between strikes: _ATKSpeed 4 gives 0.25. HitOn starts this routine only for a speed
  // above 0, which keeps the division defined.
  const float t = 1.0f / _ATKSpeed;
  for (;;) {
    Unit* caster = _Hit ? _Hit->_MyUnit.Get() : nullptr;
    if (!caster) {
      _gameObject().SetActive(false);
      co_return;
    }
    caster->ChangeUnitID();
    if (_HitObj) _HitObj->SetActive(true);
    co_await engine::WaitSeconds(t);
    if (_HitObj) _HitObj->SetActive(false);
  }
}

}  // namespace qv
