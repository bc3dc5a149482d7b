#pragma once

#include <cstdint>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Math.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"

namespace qv {

class GimmickHit;

// A stage trap taken from the battle pool: it hurts only the player's units, by a share of the
// own character's maximum hit points fixed when it first starts.
class Gimmick : public MyClass {
 public:
  // After a hit the effect shows in place of the body.
  bool _isOneShot = false;
  // Leaves when the map or the boss is cleared.
  bool _StageClearHide = false;
  float _DamagePerHP = 0.0f;
  std::int32_t _Damage = 0;
  engine::Ref<engine::GameObject> _Body;
  bool _isDie = false;
  engine::Ref<GimmickHit> _GimmickHit;
  engine::Ref<engine::Transform> _GimmickHitObj;
  // Half-extents of the area around the world origin a random placement keeps to.
  engine::Vector3 _RandomPosition;
  // Seconds of life; 0 or less for no limit.
  float _AutoDieCount = 0.0f;
  engine::Ref<engine::GameObject> _Effect;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

  void SetGimmickHit();
  // A trap with no own character to measure deals 0.
  void SetDamage();
  void SetRandomPos();
  void HideBody();
  // Back to the pool once; a second call does nothing.
  void Die();

  // "Gimmick/Gashi_01" to "_03" and "Gimmick/LineMonster_01".
  static void RegisterTemplates();

 private:
  engine::Routine AutoDie();
  void ShowGlyph(bool body);
};

}  // namespace qv
