/*
 * Makes raid bosses on request and runs their attack loop. The template family accepts a name that
 * the raid table lists and builds its model; SetRaidMonsterData then supplies the row, level, hit
 * points and top bar, and Start launches the loop. The loop tests _RaidDB once, before its first
 * wait, and ends for good without a row or skills, so the data must be set before Start runs.
 * After that, _AtkStop pauses the casting and _IsDie ends it.
 */
#include "online/RaidMonster.h"

#include <string>

#include "battle/MainSceneMgr.h"
#include "battle/MyCharType.h"
#include "battle/UnitParts.h"
#include "battle/UnitPartsData.h"
#include "combat/BossHpUI.h"
#include "combat/ShakeCamera.h"
#include "combat/SkillParent.h"
#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/random/Random.h"
#include "engine/render/Animator.h"
#include "engine/render/Renderer.h"
#include "shops/CharData.h"
#include "tables/Raid_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

bool IsRaidBossTemplate(std::string_view name) {
  for (const Raid_DbRow& row : TableRegistry::_Raid_DB->Rows)
    if (row._PrefabName == name) return true;
  return false;
}

engine::GameObject* BuildRaidBoss(std::string_view prefab) {
  const UnitPartsData parts = UnitPartsData::Family("mobs", prefab);
  engine::GameObject& root = UnitParts::Build(std::string(prefab), parts, std::string(prefab));
  engine::Transform& sprite = *root.GetTransform().Find("Body/Char");
  engine::Animator& animator = sprite.GetGameObject().AddComponent<engine::Animator>();
  animator.AddState("Normal", 1.0f, true);
  animator.AddState("Attack_1", 1.0f, false);
  for (engine::Renderer* renderer : root.GetComponentsInChildren<engine::Renderer>(true))
    renderer->GetMaterial().SetFloat("_DieColor", 0.0f);
  RaidMonster& boss = root.AddComponent<RaidMonster>();
  boss._Type = MyCharType::RaidBoss;
  // Keeps the pointer non-null until SetRaidMonsterData puts the real numbers in its place.
  boss._CharData = std::make_shared<CharData>();
  boss._BodyAnimator = &animator;
  boss._DamageSound = {"Damage_02"};
  return &root;
}

void Shake(float power, float seconds) {
  if (ShakeCamera* camera = ShakeCamera::_myShakeCam.Get()) camera->StartShakeWithTime(power, seconds);
}

void Sound(std::string_view name) {
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound(name);
}

}  // namespace

void RaidMonster::Start() {
  // The menu's preview is a picture.
  if (_JustSprite) return;
  StartRoutine("StartSkill", StartSkill());
}

// Hits that land after death stop here and do not reach the base class's damage handling.
void RaidMonster::SetDamage(AttackerData AD) {
  if (_IsDie) return;
  Monster::SetDamage(std::move(AD));
}

// The row, and with it the skills, comes from RaidCode, while the numbers come from the user
// record's raid code when there is a record; both should name the same raid.
void RaidMonster::SetRaidMonsterData(std::string_view RaidCode, std::int32_t Lv) {
  _Lv = Lv;
  _RaidDB = TableRegistry::_Raid_DB->GetRow(RaidCode);
  const QVUserData* record = UserMgr::Singleton ? &UserMgr::Singleton->_QVUserData : nullptr;
  _CharData = MyUtil::GetRaidCharData(record ? std::string_view(record->_RaidData._RaidCode) : RaidCode, Lv);
  _CharData->_Level = Lv;
  // A saved value above 0 continues an earlier fight: with 5000 computed and 1200 saved the boss
  // starts at 1200, with 0 saved at 5000.
  if (record && record->_RaidData._SaveBossHP > 0) _CharData->_HP = record->_RaidData._SaveBossHP;
  engine::GameObject* bar = SimpleScript::MakeObjectWithParent(kHpUIPath, MyUtil::GetMainUI());
  _BossHpTopUI = bar;
  if (auto* ui = bar ? bar->GetComponent<BossHpUI>() : nullptr)
    ui->SetBossHpUI(*this, MyUtil::GetMonsterNameWithPrefabName(_RaidDB ? _RaidDB->_PrefabName : ""), Lv);
}

engine::Routine RaidMonster::AttackAni() {
  if (_BodyAnimator) _BodyAnimator->Play("Attack_1");
  // StartSkill makes the skill 0.25 s after the swing begins, so the shake follows about 0.35 s
  // later.
  co_await engine::WaitSeconds(0.6f);
  Shake(3.0f, 1.0f);
}

engine::Routine RaidMonster::StartSkill() {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  engine::GameObject* map = director ? director->_Map.Get() : nullptr;
  engine::Transform* target = map ? map->GetTransform().Find(kTargetName) : nullptr;
  if (!_RaidDB || _RaidDB->_Skill_List.empty()) {
    engine::Log::Warning("RaidMonster: " + _gameObject().Name() + " has no raid skills; it only stands");
    co_return;
  }
  for (;;) {
    if (_AtkStop) {
      co_await engine::WaitSeconds(1.0f);
      continue;
    }
    co_await engine::WaitSeconds(static_cast<float>(SimpleScript::RangeConvertToInt(_RaidDB->_Skill_Timing)));
    RestartRoutine("AttackAni", AttackAni());
    co_await engine::WaitSeconds(0.25f);
    // Tested after both waits, so a boss that died during either one casts nothing.
    if (_IsDie) co_return;
    Sound("MobSkill_01");
    Sound("Dragon_01");
    // The same k picks the skill and its multiplier, so the two lists pair by position: with three
    // skills and two multipliers, k = 2 casts the third skill at 1.
    const std::size_t k =
        static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(_RaidDB->_Skill_List.size())));
    engine::GameObject* made =
        SimpleScript::MakeObjectWithParent(kSkillPrefix + _RaidDB->_Skill_List[k], _transform().Position());
    SkillParent* skill = made ? made->GetComponent<SkillParent>() : nullptr;
    // A skill that cannot be made costs only this round; the wait at the top still spaces the next
    // try.
    if (!skill) continue;
    if (target) skill->SetTargetPosition(target->Position());
    // A missing multiplier counts 1, as for the other skills.
    const float multiplier = k < _RaidDB->_Skill_Damage_List.size()
                                 ? SimpleScript::RangeConvertToValue(_RaidDB->_Skill_Damage_List[k])
                                 : 1.0f;
    skill->SetUnitWithSkillATK(*this, multiplier);
  }
}

void RaidMonster::RegisterTemplates() {
  // The same prefix stands in RaidMonster::kPrefix and RaidMenuUI::kBossPrefix, so the three must
  // change together.
  engine::Resources::RegisterFamily("Mob/Raid/", IsRaidBossTemplate, BuildRaidBoss);
}

}  // namespace qv
