/*
 * Carries a monster from its template to its death. BuildMob assembles the object from mobs.json,
 * SetMobCode fills in the stats of a table row, and Start launches the attack loop, which casts
 * skills or switches the hit object on and off. Attack and walk holds are shared state: boss
 * skills, Hold and death take them, and the loop waits while an attack hold is set. SetDamage
 * leads to BossDie for the director's current boss and to MonsterDie for the rest. subscribed_
 * tracks whether AutoDie is still hooked to MyDestroyObject.
 */
#include "battle/Monster.h"

#include <algorithm>

#include "battle/AI.h"
#include "battle/Char_Info.h"
#include "battle/MainSceneMgr.h"
#include "battle/MainUIMgr.h"
#include "battle/UnitParts.h"
#include "battle/UnitPartsData.h"
#include "combat/BossActionMgr.h"
#include "combat/BossHpUI.h"
#include "combat/CoinMaker.h"
#include "combat/Gun.h"
#include "combat/ShakeCamera.h"
#include "combat/SkillParent.h"
#include "core/AutoDespawn.h"
#include "core/AutoDestroy.h"
#include "core/ConfigScript.h"
#include "core/CustomData.h"
#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/random/Random.h"
#include "engine/render/Animator.h"
#include "engine/render/MapSymbol.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "meta/MyQuestCode.h"
#include "shops/CharData.h"
#include "stages/StageData.h"
#include "tables/Boss_Db.h"
#include "tables/Monster_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

constexpr float kMonsterMass = 4.5f;
constexpr float kSkillWalkPause = 1.5f;
constexpr const char* kSkillStartEffect = "Effect/Start_Skill_Effect_01";
constexpr const char* kMonsterDieEffect = "Unit/MonsterDie_01";
constexpr const char* kBossDieUI = "UI/BossDieUI";
const engine::Color kGold{0xa7 / 255.0f, 0x60 / 255.0f, 0x01 / 255.0f, 1.0f};

// A monster row's template numbers: its entry in data/units/mobs.json, else "Default".
UnitPartsData MobParts(const std::string& prefab, float& aniTime, float& holdTime, bool& boss, float& sight) {
  const auto& content = UnitPartsData::Content("mobs");
  auto found = content.find(prefab);
  if (found == content.end()) found = content.find("Default");
  UnitPartsData parts;
  // With neither an entry nor a "Default", the caller's own starting values stay in force.
  if (found == content.end()) return parts;
  std::string error;
  if (auto read = UnitPartsData::FromJson(found->second, error)) {
    parts = *read;
  } else {
    // Unreadable parts fall back to default ones, yet the timings, boss flag and sight below are
    // still taken from the entry.
    engine::Log::Error("data/units/mobs.json " + prefab + ": " + error);
  }
  aniTime = found->second.value("attackAniTime", 0.1f);
  holdTime = found->second.value("attackHoldTime", 0.05f);
  boss = found->second.value("boss", false);
  sight = found->second.value("sight", AI::kDefaultSight);
  return parts;
}

// Bosses whose monster rows have boss rows run action patterns.
bool HasBossRow(std::string_view prefab) {
  const Monster_Db& mobs = *TableRegistry::_Monster_DB;
  // Rows and rowNames run in parallel: the name at i is the key for the boss row of monster row i.
  // One match is enough when several rows share the prefab.
  for (std::size_t i = 0; i < mobs.Rows.size(); ++i)
    if (mobs.Rows[i]._PrefabName == prefab && TableRegistry::_Boss_DB->FindRow(mobs.rowNames[i])) return true;
  return false;
}

// Builds the object for a prefab name, not for a table row, so it carries no row stats; SetMobCode
// adds those later.
engine::GameObject* BuildMob(std::string_view prefab) {
  float aniTime = 0.1f;
  float holdTime = 0.05f;
  bool boss = false;
  float sightRadius = AI::kDefaultSight;
  UnitPartsData parts = MobParts(std::string(prefab), aniTime, holdTime, boss, sightRadius);
  if (boss) parts._Glyph = 'M';
  engine::GameObject& root = UnitParts::Build(std::string(prefab), parts, std::string(prefab));
  // UnitParts::Build has to supply the Body/Char child, as the pointer is used at once.
  engine::Transform& sprite = *root.GetTransform().Find("Body/Char");
  engine::Animator& animator = sprite.GetGameObject().AddComponent<engine::Animator>();
  animator.AddState("Normal", 1.0f, true);
  // Inactive children are included. The value starts at 0 because SetBossDieColor raises it to 1
  // as a boss dies.
  for (engine::Renderer* renderer : root.GetComponentsInChildren<engine::Renderer>(true))
    renderer->GetMaterial().SetFloat("_DieColor", 0.0f);
  engine::GameObject& weapon = engine::GameObject::Create("Weapon", &sprite.GetGameObject());
  // The name matters: SetMobCode, MonsterDie and BossDie find this child as "AI" to switch it off
  // or destroy it.
  engine::GameObject& ai = engine::GameObject::Create("AI", &root);
  ai.SetLayer(UnitParts::kSightLayer);
  engine::SphereCollider& sight = ai.AddComponent<engine::SphereCollider>();
  sight.SetRadius(sightRadius);
  sight.SetIsTrigger(true);
  ai.AddComponent<AI>();
  Monster& monster = root.AddComponent<Monster>();
  monster._Type = MyCharType::Monster;
  monster._CharData = std::make_shared<CharData>();
  monster._BodyAnimator = &animator;
  monster._WeaponObj = &weapon;
  monster._AttackAniTime = aniTime;
  monster._AttackHoldTime = holdTime;
  monster._AtkSound = {"Attack_01"};
  monster._DamageSound = {"Damage_02"};
  // This depends on the tables, not on the "boss" flag in mobs.json, which here just changes the
  // glyph.
  if (HasBossRow(prefab)) engine::GameObject::Create("BossAction", &root).AddComponent<BossActionMgr>();
  const auto& content = UnitPartsData::Content("mobs");
  // The gun comes from the prefab's own entry alone; a mob that fell back to "Default" gets no gun
  // from there.
  if (auto entry = content.find(prefab); entry != content.end()) {
    if (auto gun = entry->second.find("gun"); gun != entry->second.end()) {
      std::string error;
      if (!Gun::AddTo(root, *gun, error))
        engine::Log::Error("data/units/mobs.json " + std::string(prefab) + ": " + error);
    }
  }
  return &root;
}

bool IsMobTemplate(std::string_view name) {
  for (const Monster_DbRow& row : TableRegistry::_Monster_DB->Rows)
    if (row._PrefabName == name) return true;
  return false;
}

}  // namespace

// Code, type and level are stored even when the row is missing, and the stats then stay as they
// were. With a row, health starts full at the maximum for the level.
void Monster::SetMobCode(int Lv, const std::string& MobCode, MyCharType CharType) {
  _MobCode = MobCode;
  _MonsterDb = TableRegistry::_Monster_DB->GetRow(MobCode);
  _Type = CharType;
  if (!_CharData) _CharData = std::make_shared<CharData>();
  _CharData->_Level = Lv;
  if (!_MonsterDb) {
    engine::Log::Error("Monster: " + MobCode + " has no monster row; the template's stats stay");
    return;
  }
  const Monster_DbRow& row = *_MonsterDb;
  const MyUtil::MonsterStats stats = MyUtil::GetMonsterBattleStats(row, Lv);
  Passive& p = _CharData->_PassiveData;
  p._ATK = stats.atk;
  p._DEF = stats.def;
  p._MaxHP = stats.hp;
  _CharData->_HP = p._MaxHP;
  p._CRI = row._CRI;
  p._ATKSpeed = row._ATKSpeed;
  // Table speeds are scaled by 4.5, so a row speed of 2 becomes 9.
  p._MoveSpeed = row._MoveSpeed * 4.5f;
  if (_Rigidbody) _Rigidbody->SetMass(kMonsterMass);
  // A speed of 0 or less makes a standing monster: the walk is off, and so is the AI child with
  // its sight trigger.
  if (p._MoveSpeed <= 0.0f) {
    SetGo(false);
    if (engine::Transform* ai = _transform().Find("AI")) ai->GetGameObject().SetActive(false);
  }
  if (!row._ATKTiming.empty()) _ATKTiming = row._ATKTiming;
}

// Any type text other than exactly "Monster" gets the boss plate and the bar at the top of the
// screen.
void Monster::ShowInfoUI(const std::string& MobType) {
  if (MobType == "Monster") {
    MakeCharHpWithName("Hp_Blue",
                       _MonsterDb ? MyUtil::GetMonsterNameWithPrefabName(_MonsterDb->_PrefabName) : "",
                       Char_Info::kPath, false);
  } else {
    MakeCharHpWithName("Hp_Purple", "BOSS", Char_Info::kBossPath, false);
    ShowBossHpInfo();
  }
}

void Monster::ShowBossHpInfo() {
  MainUIMgr* hud = MainUIMgr::Singleton.Get();
  if (!hud) return;
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(BossHpUI::kPath, &hud->GetGameObject());
  BossHpUI* bar = made ? made->GetComponent<BossHpUI>() : nullptr;
  if (!bar) return;
  // Kept so that SetDamage can refresh the bar and BossDie can hide it.
  _BossHpTopUI = made;
  bar->SetBossHpUI(*this, _MonsterDb ? MyUtil::GetMonsterNameWithPrefabName(_MonsterDb->_PrefabName) : "");
  bar->ReloadHpPercent();
}

void Monster::Start() {
  StartRoutine("StartAutoAtk", StartAutoAtk());
  MainSceneMgr* director = MainSceneMgr::Singleton();
  // The director's boss is left out of the mass removal, so _BossChar has to be set before Start
  // runs.
  if (!director || director->_BossChar.Get() != &_transform()) {
    MainSceneMgr::MyDestroyObject.Add(this, &Monster::AutoDie);
    subscribed_ = true;
  }
  if (_AttackAniTime <= 0.0f) _AttackAniTime = 0.1f;
  if (_AttackHoldTime <= 0.0f) _AttackHoldTime = 0.05f;
}

// A handler left behind would be called on a destroyed monster.
void Monster::OnDestroy() {
  if (subscribed_) MainSceneMgr::MyDestroyObject.Remove(this, &Monster::AutoDie);
  Unit::OnDestroy();
}

engine::Routine Monster::StartAutoAtk() {
  // The random delay keeps monsters that start together from swinging in step.
  co_await engine::WaitSeconds(engine::Random::Range(0.0f, 0.5f));
  // The speed is read once, so a later change does not reach the running loop. At 0 or below the
  // loop ends for good, and the random skills it launches end with it; this also keeps the
  // division below valid.
  const float speed = _CharData ? _CharData->_PassiveData._ATKSpeed : 0.0f;
  if (speed <= 0.0f) {
    engine::Log::Warning("Monster: " + _MobCode + " has no attack speed; it never swings");
    co_return;
  }
  const float period = 1.0f / speed;
  // The first entry is the number of swings in a burst, the second the pause in seconds, so fewer
  // than two entries make no rhythm.
  const bool bursts = _ATKTiming.size() >= 2;
  if (!_ATKTiming.empty() && !bursts)
    engine::Log::Warning("Monster: " + _MobCode +
                         " has an attack rhythm of one entry; it swings without pauses");
  for (;;) {
    while (_AtkStop) co_await engine::NextFrame();
    Unit* target = _Target.Get();
    // A ready skill goes before a swing. After a frame the loop starts over, so holds and the
    // target are checked afresh.
    if (target && !target->_SafeMode && _MonsterDb && !_MonsterDb->_Skill_Prefabs.empty() && _SkillDone) {
      if (target->_Type != MyCharType::Hero) StartRoutine("StartRandomSkill", StartRandomSkill());
      co_await engine::NextFrame();
      continue;
    }
    if (!_HitObj) {
      co_await engine::WaitSeconds(period * ConfigScript::_UnitATKSpeed);
      continue;
    }
    if (bursts) {
      ++_AtkCount;
      // With a rhythm of {3, 2}, three swings pass; the fourth round counts 4 > 3, resets to 0 and
      // waits 2 seconds instead of swinging.
      if (_AtkCount > SimpleScript::ConvertInt(_ATKTiming[0])) {
        _AtkCount = 0;
        co_await engine::WaitSeconds(_ATKTiming[1]);
        continue;
      }
    }
    ChangeUnitID();
    if (_WeaponObj) {
      // Switching off first makes the weapon's activation happen again on each swing, even if it
      // was still on from the last.
      _WeaponObj->SetActive(false);
      _WeaponObj->SetActive(true);
    }
    PlayAttackSound();
    co_await engine::WaitSeconds(_AttackAniTime);
    // Checked again after the wind-up, since a hold may have been taken or the hit object lost
    // during the wait. Switching it off below ignores holds, so a hold cannot leave it on.
    if (_HitObj && !_AtkStop) _HitObj->GetGameObject().SetActive(true);
    co_await engine::WaitSeconds(_AttackHoldTime);
    if (_HitObj) _HitObj->GetGameObject().SetActive(false);
    // Waits out the rest of the period. At speed 1 with the default times, 1 - 0.05 - 0.1 leaves
    // 0.85 seconds, which is then divided by _UnitATKSpeed.
    co_await engine::WaitSeconds((period - _AttackHoldTime - 0.1f) / ConfigScript::_UnitATKSpeed);
  }
}

void Monster::ShowSkillStart() {
  if (engine::Transform* effect = _SkillUseEffect.Get()) {
    ShowBodyEffectWithGameObject(effect->GetGameObject().Name(), true);
  } else {
    ShowBodyEffectWithGameObject(kSkillStartEffect, true);
  }
}

engine::Routine Monster::StartRandomSkill() {
  Unit* target = _Target.Get();
  if (!target || !_MonsterDb || _MonsterDb->_Skill_Prefabs.empty()) co_return;
  // Cleared before the first wait and set again after the cool time, so the attack loop cannot
  // start a second skill in between.
  _SkillDone = false;
  ShowSkillStart();
  if (MyAudioMgr::instance) MyAudioMgr::instance->PlaySound("MobSkill_01");
  SetGo(false);
  const std::size_t i =
      static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(_MonsterDb->_Skill_Prefabs.size())));
  float multiplier = 1.0f;
  // Multipliers match skills by index. With three skills and two multipliers, the third skill
  // counts 1.
  if (i < _MonsterDb->_Skill_ATK.size()) {
    multiplier = _MonsterDb->_Skill_ATK[i];
  } else {
    engine::Log::Warning("Monster: " + _MobCode + " has no skill multiplier for skill " + std::to_string(i) +
                         "; it counts 1");
  }
  CastSkill("Skill/MobSkill/" + _MonsterDb->_Skill_Prefabs[i], target->GetTransform().Position(), multiplier);
  co_await engine::WaitSeconds(kSkillWalkPause);
  // The monster may have died or been held during the pause, and must not walk off then.
  if (!_IsDie && !_AtkStop.Has(UnitHolds::Hold)) SetGo(true);
  // The cool time is rolled anew for each cast and starts after the walk pause: a roll of 4 makes
  // 5.5 seconds from cast to ready.
  co_await engine::WaitSeconds(
      static_cast<float>(SimpleScript::RangeConvertToInt(_MonsterDb->_Skill_Cool_Time)));
  _SkillDone = true;
}

// Data is taken by value so that the routine owns its copy. The hold stops swings and walking for
// 1.5 seconds and must be given back with the same arguments.
engine::Routine Monster::StartBossSkill(MyBossSkillData Data) {
  ShowSkillStart();
  TakeHold(UnitHolds::BossSkill, true);
  // Without a target the skill aims at the boss itself.
  const engine::Vector3 aim = _Target ? _Target->GetTransform().Position() : _transform().Position();
  // The damage bonus is in percent: 50 gives 1.5. At -100 the sum is 0 and is raised to 0.001, so
  // the multiplier stays above 0.
  CastSkill("Skill/BossSkill/" + Data._SkillCode, aim, std::max(1.0f + Data._MultyDamage * 0.01f, 0.001f));
  co_await engine::WaitSeconds(kSkillWalkPause);
  GiveHold(UnitHolds::BossSkill, true);
}

void Monster::TakeHold(UnitHolds::Reason reason, bool walk) {
  _AtkStop.Take(reason);
  if (!walk) return;
  _WalkStop.Take(reason);
  SetGo(false);
}

void Monster::GiveHold(UnitHolds::Reason reason, bool walk) {
  _AtkStop.Give(reason);
  if (!walk) return;
  _WalkStop.Give(reason);
  // The walk resumes when no walk hold is left. Hold is tested apart because Hold() sets it on the
  // attack holds alone.
  if (!_WalkStop && !_IsDie && !_AtkStop.Has(UnitHolds::Hold)) SetGo(true);
}

void Monster::CastSkill(const std::string& path, engine::Vector3 aim, float multiplier) {
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(path, _transform().Position());
  SkillParent* skill = made ? made->GetComponent<SkillParent>() : nullptr;
  if (!skill) {
    engine::Log::Warning("Monster: " + _MobCode + " has no skill template " + path);
    // An object without a SkillParent is removed rather than left standing at the monster's place.
    if (made) engine::Destroy(made);
    return;
  }
  skill->SetTargetPosition(aim);
  skill->SetUnitWithSkillATK(*this, multiplier);
}

void Monster::StartSafeMode(float Duration) {
  // Restarted rather than stacked, so the newest Duration counts from 0 even if the older one had
  // longer to run.
  RestartRoutine("StartInvincibleMode", StartInvincibleMode(Duration));
}

engine::Routine Monster::StartInvincibleMode(float Duration) {
  _SafeMode = true;
  float t = 0.0f;
  for (;;) {
    co_await engine::NextFrame();
    t += engine::Time::deltaTime;
    if (t >= Duration) {
      SetCharColor(engine::Color::Black());
      _SafeMode = false;
      co_return;
    }
    // Blinks gold for one tenth of a second in every three: at t = 0.35 the count is 3 and gives
    // gold, at 0.45 it is 4 and gives black.
    SetCharColor(static_cast<int>(t * 10.0f) % 3 == 0 ? kGold : engine::Color::Black());
  }
}

// Besides stopping the swings, the Hold reason keeps the end of a skill from starting the walk
// again.
void Monster::Hold() {
  if (_CharData) _CharData->_PassiveData._MoveSpeed = 0.0f;
  _AtkStop.Set(UnitHolds::Hold, true);
}

// Unsubscribes here because MonsterDie returns early for a raid boss. This way of dying pays no
// coins, drops nothing and counts for no quest.
void Monster::AutoDie() {
  if (subscribed_) MainSceneMgr::MyDestroyObject.Remove(this, &Monster::AutoDie);
  subscribed_ = false;
  MonsterDie();
}

void Monster::SetDamage(AttackerData AD) {
  // Hits on a monster already at 0 are ignored, so death and rewards are not handled twice.
  if (!_CharData || _CharData->_HP <= 0) return;
  // The base class goes first: the bars and the death check below read the health it leaves.
  Unit::SetDamage(AD);
  if (engine::GameObject* top = _BossHpTopUI.Get())
    if (auto* bar = top->GetComponent<BossHpUI>()) {
      if (_Type == MyCharType::RaidBoss) {
        bar->ReloadHpValue();
      } else {
        bar->ReloadHpPercent();
      }
    }
  Unit* attacker = AD.AtkerUnit.Get();
  MainSceneMgr* director = MainSceneMgr::Singleton();
  if (attacker && attacker->_Type == MyCharType::Player) {
    if (director) director->AddCombo();
    _Target = attacker;
  }
  if (_gameObject().Name().find("Boss") == std::string::npos && attacker) {
    _transform().LookAt(attacker->GetTransform().Position());
    // Keeps the turn but drops the tilt that LookAt gives when the attacker stands higher or
    // lower.
    _transform().SetEulerAngles({0.0f, _transform().EulerAngles().y, 0.0f});
  }
  if (_CharData->_HP > 0) return;
  // The boss is told by identity with _BossChar, not by type. Its coins come from SetBossDieColor,
  // which is why none are made here.
  if (director && director->_BossChar.Get() == &_transform()) {
    BossDie();
    if (_Type != MyCharType::RaidBoss && _MonsterDb)
      MyUtil::CheckQuestCode(MyQuestCode::Kill_Monster_01, _MonsterDb->_PrefabName);
    return;
  }
  // Has to run before CheckNextWave, as it takes this monster off the director's list. The object
  // itself lasts another 0.25 seconds, so the reward calls can still read its position.
  MonsterDie();
  if (_MonsterDb) {
    DropItem();
    MakeCoin(_MonsterDb->_Reward_Coin, 4);
    MyUtil::CheckQuestCode(MyQuestCode::Kill_Monster_01, _MonsterDb->_PrefabName);
    if (director) director->CheckNextWave();
  }
}

void Monster::MonsterDie() {
  if (_Type == MyCharType::RaidBoss) return;
  _AtkStop.Set(UnitHolds::Death, true);
  if (MainSceneMgr* director = MainSceneMgr::Singleton())
    std::erase_if(director->_MonsterList,
                  [this](const engine::Ref<engine::Transform>& t) { return t.Get() == &_transform(); });
  if (subscribed_) MainSceneMgr::MyDestroyObject.Remove(this, &Monster::AutoDie);
  subscribed_ = false;
  // The shake and the effect come before the body is moved, while it is still where it fell.
  if (ShakeCamera* camera = ShakeCamera::_myShakeCam.Get()) camera->StartShake(4.0f, _transform().Position());
  ShowBodyEffectWithGameObject(kMonsterDieEffect, true);
  _IsDie = true;
  engine::Vector3 p = _transform().Position();
  // Sinks the body 50 units out of the way until it is destroyed; DropItem and MakeCoin therefore
  // use its x and z with a height of 0.
  _transform().SetPosition({p.x, p.y - 50.0f, p.z});
  if (_Collider) _Collider->GetGameObject().SetActive(false);
  if (_CharInfoUI) _CharInfoUI->Die();
  if (engine::Transform* ai = _transform().Find("AI")) engine::Destroy(&ai->GetGameObject());
  engine::Destroy(&_gameObject(), 0.25f);
}

// Unlike MonsterDie, this leaves the body in place, because SetBossDieColor still has to fade it
// and then destroys it.
void Monster::BossDie() {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  if (director) {
    std::erase_if(director->_MonsterList,
                  [this](const engine::Ref<engine::Transform>& t) { return t.Get() == &_transform(); });
    director->BossClear();
  }
  if (_BossHpTopUI) _BossHpTopUI->SetActive(false);
  if (_CharInfoUI) _CharInfoUI->Die();
  _IsDie = true;
  _AtkStop.Set(UnitHolds::Death, true);
  // Stopped before the body is reset, so that the animation cannot move it again during the fade.
  if (_BodyAnimator) _BodyAnimator->SetEnabled(false);
  if (_Body) _Body->SetLocalPosition({0.0f, 0.0f, 0.0f});
  if (_Collider) _Collider->GetGameObject().SetActive(false);
  if (engine::Transform* ai = _transform().Find("AI")) engine::Destroy(&ai->GetGameObject());
  StartRoutine("SetBossDieColor", SetBossDieColor());
}

engine::Routine Monster::SetBossDieColor() {
  if (MyAudioMgr::instance) MyAudioMgr::instance->PlaySound("BossDie_01");
  engine::Transform* effect = ShowBodyEffectWithGameObject("Effect/Boss_Die_Effect_01", false);
  if (ShakeCamera* camera = ShakeCamera::_myShakeCam.Get()) camera->StartShake(2.0f, _transform().Position());
  if (_MonsterDb) MakeCoin(_MonsterDb->_Reward_Coin, 15);
  float c = 0.0f;
  for (;;) {
    // At 0.45 a second the value reaches 1 after about 2.2 seconds, given frames of 0.01 seconds
    // or longer, since each pass adds one frame's time.
    c += engine::Time::deltaTime * 0.45f;
    for (const auto& material : _CharMat) material->SetFloat("_DieColor", c);
    if (c >= 1.0f) break;
    co_await engine::WaitSeconds(0.01f);
  }
  co_await engine::WaitSeconds(1.0f);
  engine::GameObject* layer = MainUIMgr::Singleton ? MainUIMgr::Singleton->_EffectUI.Get() : nullptr;
  SimpleScript::MakeObjectWithParent(kBossDieUI, layer);
  if (ShakeCamera* camera = ShakeCamera::_myShakeCam.Get()) camera->StartShakeWithTime(3.0f, 1.0f);
  if (effect) effect->GetGameObject().SetActive(false);
  // Comes last because the routine runs on this very object.
  engine::Destroy(&_gameObject());
}

void Monster::DropItem() {
  const auto& request = MainSceneMgr::_StageData;
  if (!request || request->_DropItemList.empty()) return;
  // The roll decides whether anything drops at all.
  if (!SimpleScript::CheckProbability(request->_DropItemProbability)) return;
  // The stage item itself picks and grants the item.
  if (!engine::Resources::Exists("Item/StageItem")) return;
  const engine::Vector3 p = _transform().Position();
  engine::GameObject* world = MainUIMgr::Singleton ? MainUIMgr::Singleton->_WorldUI.Get() : nullptr;
  if (engine::GameObject* item = SimpleScript::MakeObjectWithParent("Item/StageItem", world))
    item->GetTransform().SetPosition({p.x, 0.0f, p.z});
}

void Monster::MakeCoin(int Coin, int MaxCoinCount) {
  // When _LoopAdventure is not -1, a reward of 100 shrinks to somewhere between 30 and 80.
  if (MainSceneMgr::_LoopAdventure != -1)
    Coin = SimpleScript::ConvertInt(static_cast<float>(Coin) * engine::Random::Range(0.3f, 0.8f));
  const engine::Vector3 p = _transform().Position();
  engine::GameObject* maker =
      SimpleScript::MakeObjectWithParent(CoinMaker::kPath, engine::Vector3{p.x, 0.0f, p.z});
  if (auto* burst = maker ? maker->GetComponent<CoinMaker>() : nullptr)
    burst->SetCoinMaker(Coin, MaxCoinCount);
}

void Monster::RegisterTemplates() {
  // One registration covers all prefab names found in the monster table; BuildMob makes the
  // template for the name asked for.
  engine::Resources::RegisterFamily(kMobPrefix, IsMobTemplate, BuildMob);
  engine::Resources::Register(kMonsterDieEffect, [] {
    engine::GameObject& root = engine::GameObject::Create("MonsterDie_01");
    AutoDespawn& despawn = root.AddComponent<AutoDespawn>();
    despawn._DespawnTime = 0.5f;
    return &root;
  });
  engine::Resources::Register(kBossDieUI, [] {
    engine::GameObject& root = engine::GameObject::Create("BossDieUI");
    TemplateParts::Text(root, "Label", MyUtil::GetLocalizeTextWithKey("BossDie_01"), 30, {0, 120}, {600, 80});
    root.AddComponent<AutoDestroy>().DestroyTime = 2.0f;
    return &root;
  });
  for (const char* path : {kSkillStartEffect, "Effect/Boss_Die_Effect_01"}) {
    // The path is captured by value, since the loop variable is gone by the time the builder runs.
    engine::Resources::Register(path, [path] {
      std::string_view name(path);
      // Names the object after the part behind the last slash: "Effect/Boss_Die_Effect_01" gives
      // "Boss_Die_Effect_01".
      engine::GameObject& root = engine::GameObject::Create(std::string(name.substr(name.rfind('/') + 1)));
      AutoDespawn& despawn = root.AddComponent<AutoDespawn>();
      despawn._DespawnTime = 1.0f;
      return &root;
    });
  }
}

}  // namespace qv
