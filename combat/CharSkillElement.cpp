/*
 * Times a single strike: the hit box is switched off on waking, switched on for a tenth of a
 * second after the delay, and the object then removes itself.
 */
#include "combat/CharSkillElement.h"

#include "combat/Hit.h"
#include "combat/ShakeCamera.h"

namespace qv {

void CharSkillElement::Awake() {
  // The box has to start switched off, or it could hit before the delay in Strike has run.
  _Hit = GetComponentInChildren<Hit>(true);
  if (_Hit) _Hit->GetGameObject().SetActive(false);
  _Effect = _transform().Find("Effect");
}

void CharSkillElement::SetMyUnit(Unit& MyUnit) {
  if (Hit* hit = _Hit.Get()) hit->SetMyUnit(MyUnit);
}

void CharSkillElement::SetMultyDamage(float Multy) {
  if (Hit* hit = _Hit.Get()) hit->SetMultyDamage(Multy);
}

engine::Routine CharSkillElement::Strike() {
  // Tilted towards the top-down camera.
  if (_Effect) {
    _Effect->SetLocalEulerAngles({-45.0f, 0.0f, 0.0f});
    _Effect->SetLocalScale({1.0f, 1.0f, 1.5f});
  }
  co_await engine::WaitSeconds(_OnHitDuration);
  if (_Hit) _Hit->GetGameObject().SetActive(true);
  if (ShakeCamera* camera = ShakeCamera::_myShakeCam.Get()) camera->StartShake(3.0f);
  // With the default delay of 0.2 s the box is on from 0.2 s to 0.3 s, and the object goes at
  // about 0.6 s.
  co_await engine::WaitSeconds(0.1f);
  if (_Hit) _Hit->GetGameObject().SetActive(false);
  // Its strike done, the object has no further use.
  engine::Destroy(&_gameObject(), 0.3f);
}

}  // namespace qv
