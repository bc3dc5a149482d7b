#pragma once

#include <string>
#include <vector>

#include "battle/Unit.h"
#include "battle/UnitHolds.h"

namespace engine {
class Animator;
}  // namespace engine

namespace qv {

class Monster_DbRow;

// What the boss action script hands to a boss skill.
struct MyBossSkillData {
  std::string _SkillCode;
  float _MultyDamage = 0.0f;
};

// A monster or boss of a battle map: stats from the monster table, the endless swing cycle,
// mob and boss skills, the timed invincibility, its bar and its death with drops.
class Monster : public Unit {
 public:
  static constexpr const char* kMobPrefix = "Mob/";

  std::string _MobCode;
  const Monster_DbRow* _MonsterDb = nullptr;
  engine::Ref<engine::GameObject> _BossHpTopUI;
  engine::Ref<engine::Animator> _BodyAnimator;
  bool _SkillDone = true;
  // Swings paused while any reason holds (see UnitHolds).
  UnitHolds _AtkStop;
  // Why the monster stands still (boss skills and pauses), counted like _AtkStop.
  UnitHolds _WalkStop;
  engine::Ref<engine::GameObject> _WeaponObj;
  float _AttackAniTime = 0.0f;
  float _AttackHoldTime = 0.0f;
  std::vector<float> _ATKTiming;
  std::int32_t _AtkCount = 0;
  engine::Ref<engine::Transform> _SkillUseEffect;

  void Start() override;
  void OnDestroy() override;
  void SetDamage(AttackerData AD) override;

  void SetMobCode(int Lv, const std::string& MobCode, MyCharType CharType);
  void ShowInfoUI(const std::string& MobType);
  // The boss's bar at the top of the HUD, with its name and percent.
  void ShowBossHpInfo();
  void StartSafeMode(float Duration);
  engine::Routine StartBossSkill(MyBossSkillData Data);
  void Hold();
  // One counted hold of swings (and of walking, with walk) for that reason; walking resumes
  // when the last walk hold is given back.
  void TakeHold(UnitHolds::Reason reason, bool walk);
  void GiveHold(UnitHolds::Reason reason, bool walk);
  void AutoDie();
  void MakeCoin(int Coin, int MaxCoinCount);

  // "Mob/" over the monster table's template names, with their numbers from data/units/mobs.json.
  static void RegisterTemplates();

 private:
  engine::Routine StartAutoAtk();
  engine::Routine StartRandomSkill();
  engine::Routine StartInvincibleMode(float Duration);
  engine::Routine SetBossDieColor();
  void MonsterDie();
  void BossDie();
  void DropItem();
  void ShowSkillStart();
  // A skill template at the monster, aimed and armed with the multiplier.
  void CastSkill(const std::string& path, engine::Vector3 aim, float multiplier);
  bool subscribed_ = false;
};

}  // namespace qv
