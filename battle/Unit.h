#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/AttackerData.h"
#include "battle/MyCharType.h"
#include "core/MyClass.h"
#include "engine/object/Color.h"
#include "engine/object/GameObject.h"
#include "engine/object/Math.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Material;
class Rigidbody;
}  // namespace engine

namespace qv {

class CharData;
class Char_Info;

// Base of every fighting character: walking and freezing, the forward drive on each physics
// step, the left-or-right sprite, one hit per swing, the damage intake with its labels,
// push-back and death, the flashes, the bubble and the HP bar.
class Unit : public MyClass {
 public:
  static constexpr const char* kHitEffect = "Effect/Hit_Effect_01";
  static constexpr const char* kMissLabel = "UI/MainScene/MissLabel";
  static constexpr const char* kInvincibleLabel = "UI/MainScene/InvincibleDamageLabel";
  static constexpr const char* kDamageLabel = "UI/MainScene/DamageLabel";
  static constexpr const char* kDoubleDamageLabel = "UI/MainScene/DoubleDamageLabel";
  static constexpr engine::Color kDoubleDamageColor{32.0f / 255.0f, 89.0f / 255.0f, 1.0f, 1.0f};

  engine::Ref<Unit> _Target;
  bool _SafeMode = false;
  bool _CustomMove = false;
  std::shared_ptr<CharData> _CharData;
  MyCharType _Type = MyCharType::Player;
  engine::Color _DamageColor = engine::Color::Red();
  bool _Freeze = false;
  bool _Go = true;
  bool _IsDie = false;
  engine::Ref<engine::Rigidbody> _Rigidbody;
  engine::Ref<engine::Transform> _Body;
  engine::Ref<engine::GameObject> _EffectPos;
  std::vector<std::shared_ptr<engine::Material>> _CharMat;
  engine::Ref<Char_Info> _CharInfoUI;
  engine::Ref<engine::Transform> _Collider;
  engine::Ref<engine::Transform> _HitObj;
  engine::Ref<engine::GameObject> _TalkObj;
  engine::Ref<engine::GameObject> _EffectUI;
  bool _JustSprite = false;
  bool _DontTalk = false;
  std::int32_t _UnitID = 0;
  std::int32_t _EnemyUnitID = 0;
  std::vector<std::string> _AtkSound;
  std::vector<std::string> _DamageSound;

  // The creation step: children, body, hit box off, sprite materials.
  void Awake() override;
  // The HP bar lives under the world UI, not under the unit: it goes with the unit.
  void OnDestroy() override;
  void FixedUpdate() override { Go(); }
  // Facing, after every frame.
  void LateUpdate() override;

  virtual void SetJustSprite();
  void SetRandomBodyAngle();
  void SetBodyAngle(engine::Vector3 AngleVector);
  void MakeCharHpWithName(const std::string& SpriteName, const std::string& Name, std::string_view PrefabName,
                          bool ShowHpLabel);
  // Forward drive of one physics step.
  void Go();
  virtual void SetDamage(AttackerData AD);

  void SetGo(bool sender) { _Go = sender; }
  bool GetGo() const { return _Go; }
  void SetFreeze(bool sender) { _Freeze = sender; }
  void SetSafeMode(bool sender) { _SafeMode = sender; }
  void HideUnit();
  void UnHideUnit();
  void ChangeUnitID();
  bool CheckDamageID(std::int32_t sender);
  std::string GetCharCode() const;
  void SetTopViewAngle();
  void SetRotate(engine::Quaternion sender);
  void SetRotate(engine::Vector3 sender);
  void Talk(std::string Text);
  engine::Transform* ShowBodyEffectWithGameObject(std::string_view Path, bool SetPivotPoint);
  void DespwanTransform(engine::Transform* Obj);
  float GetMoveSpeed() const;
  void PlayAttackSound();
  void PlayDamageSound();
  void ShowDamageEffect();
  void ShowInvincibleLabel();
  void ShowMissLabel(const AttackerData& AD);
  void ShowDamageLabel(const AttackerData& AD);
  void ReloadHp();
  void Die();
  void Push(engine::Vector3 FromPostion);
  // Started by name ("SetDoubleDamage") on the target by the melee hit box.
  engine::Routine SetDoubleDamage(AttackerData AD);
  void SetCharColor(engine::Color CharColor);
  void SetUsePotalColor();
  void ShakeBody();

  // "Effect/Hit_Effect_01".
  static void RegisterTemplates();

 protected:
  engine::Routine SetDamageColor();
  engine::Routine PotalColor();
  engine::Routine StartShakeBody();
  void PlayOneOf(const std::vector<std::string>& names);
};

}  // namespace qv
