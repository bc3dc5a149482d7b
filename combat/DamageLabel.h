#pragma once

#include <cstdint>

#include "core/MyClass.h"
#include "engine/object/Color.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Label;
}  // namespace engine

namespace qv {

class SetWorldPostionToUIScreenScript;

// A pooled floating damage number over a unit; returns to its pool a second after each use.
class DamageLabel : public MyClass {
 public:
  static constexpr float kShowSeconds = 1.0f;

  engine::Ref<engine::GameObject> _Normal;
  engine::Ref<engine::GameObject> _Critical;
  engine::Ref<engine::Label> _NormalDamageLabel;
  engine::Ref<engine::Label> _CriticalDamageLabel;
  engine::Ref<engine::Label> _CriticalTitle;
  engine::Ref<SetWorldPostionToUIScreenScript> SWPTUISS;

  void SetDamageLabel(std::int32_t Damage, engine::Color MyColor, engine::GameObject& Target, bool Critical);
  void SetDamageLabel(std::int32_t Damage, engine::Color MyColor, engine::GameObject& Target) {
    SetDamageLabel(Damage, MyColor, Target, false);
  }

  // Back to the battle's label pool (destroyed when it came from elsewhere).
  void Despawn();

  // "UI/MainScene/DamageLabel", "…/DoubleDamageLabel", "…/MissLabel", "…/InvincibleDamageLabel".
  static void RegisterTemplates();

 private:
  engine::Routine DespawnLater();
};

}  // namespace qv
