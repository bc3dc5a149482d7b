#pragma once

#include <memory>
#include <optional>
#include <string>

#include "battle/MyFaceState.h"
#include "battle/PlayerState.h"
#include "battle/Unit.h"
#include "battle/UnitHolds.h"
#include "combat/Passive.h"

namespace qv {

class AI;

// A player character's unit: the own fighter, the dungeon characters, the raid party and the
// league fighters; also the dressed still picture of the menus.
class Player : public Unit {
 public:
  static constexpr const char* kAIPath = "Unit/AI";

  engine::Vector3 _WeaponScale{1.0f, 1.0f, 1.0f};
  engine::Ref<engine::GameObject> _WeaponObj;
  engine::Vector3 _ShieldScale{1.0f, 1.0f, 1.0f};
  engine::Ref<engine::GameObject> _ShieldObj;
  // Swings paused while any reason holds (see UnitHolds).
  UnitHolds _AtkStop;
  bool _MyChar = false;
  engine::Ref<engine::GameObject> _BackPackObj;
  engine::Ref<engine::GameObject> _ShoutObj;
  bool _WaitATK = false;
  float _WaitATKTime = 0.0f;
  float _ATKSpeed = 0.0f;
  bool _SkillOn = false;
  bool _EquipWeapon = false;
  std::string _SkillComment;
  engine::Ref<engine::GameObject> _SkillObj;
  std::optional<Passive> _SavePassive;
  engine::Ref<engine::GameObject> _HitGameObj;
  engine::Ref<AI> _AI;

  void Awake() override;
  void Start() override;
  void SetDamage(AttackerData AD) override;

  void SetCharDataWithCharType(std::shared_ptr<CharData> Data, MyCharType CharType);
  void SetAI();
  // The attached AI's sight radius: a whole number from min to max - 1.
  void SetAISight(int min, int max);
  // One weapon or shield model by item code, before the first frame (league and lobby players).
  void SetCustomEquipment(const std::string& ItemCode);
  void ShowBackPack();
  void HideEquipItem();
  void UnHideEquipItem();
  void SetFace(MyFaceState FaceState);
  void SetNude();
  void PlayAni(PlayerState Ani);
  void StartShout();
  void Hold();
  // One swing by the attack button, at the cool-down's pace.
  void StartAttack();
  void UseSkill(int Index);
  void UseSkill(const std::string& ItemCode);
  void StopSkill();
  void Jump();
  void UseHpPotion(int Index);
  void UseHpPotion(const std::string& ItemCode);
  // Stops and starts the death sequence of the play mode, once.
  void Die();

  // The death sequences, by mode: adventure and the rest, tower, league, raid.
  engine::Routine PlayerDie_TypeA();
  engine::Routine PlayerDie_TypeB();
  engine::Routine PlayerDie_TypeC();
  engine::Routine PlayerDie_TypeD();

  // "Character/MyChar/" over the skins, "Character/MyChar/LeagueDie_Char_01" and "Unit/AI".
  static void RegisterTemplates();

 private:
  engine::Routine ShowShout();
  engine::Routine Attack();
  engine::Routine WaitAttackTime();
  engine::Routine StartAutoAtk();
  engine::Routine StartJump();
  void ShowEquipment();
  void Fall();
  void ShowEquipModel(const char* family, const std::string& code, engine::GameObject& mount);

  bool dying_ = false;  // a sequence has started; later blows and calls start none
};

}  // namespace qv
