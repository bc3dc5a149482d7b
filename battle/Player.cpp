/*
 * Builds player characters and their gear from templates and runs a character's fight: equipment,
 * timed swings, skills, potions, damage and death. RegisterTemplates has to run first, since
 * bodies, weapon models and the AI child are looked up by the paths it registers. Once started,
 * StartAutoAtk checks the unit every frame and launches Attack and WaitAttackTime, which share
 * _WaitATK so that swings keep to the attack rate. Skills, jumps, holds and death stop the swings
 * through their own flags in _AtkStop. SetDamage leads to Die, which picks one of four death
 * routines by stage mode.
 */
#include "battle/Player.h"

#include <algorithm>
#include <string_view>

#include "battle/AI.h"
#include "battle/CharMat.h"
#include "battle/Char_Info.h"
#include "battle/MainSceneMgr.h"
#include "battle/MainUIMgr.h"
#include "battle/Master.h"
#include "battle/MyController.h"
#include "battle/UnitParts.h"
#include "battle/UnitPartsData.h"
#include "combat/AutoTargetPosition.h"
#include "combat/CharShout.h"
#include "combat/HpLabel.h"
#include "combat/PlayerWeaponAni.h"
#include "combat/ShakeCamera.h"
#include "combat/TombStone.h"
#include "combat/Weapon.h"
#include "core/AutoDespawn.h"
#include "core/AutoDestroy.h"
#include "core/ConfigScript.h"
#include "core/DateText.h"
#include "core/FIFO.h"
#include "core/MyAudioMgr.h"
#include "core/MyServerTime.h"
#include "core/MyUtil.h"
#include "core/QVUserData.h"
#include "core/SimpleScript.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "items/ItemData.h"
#include "items/MyItemType.h"
#include "meta/MyQuestCode.h"
#include "shops/CharData.h"
#include "stages/StageData.h"
#include "tables/Item_Db.h"
#include "tables/Skin_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

constexpr const char* kMyCharPrefix = "Character/MyChar/";
// The one body name accepted without a row in the skin table; it is built from the family
// "LeagueGhost" instead of "MyChar".
constexpr const char* kLeagueGhost = "LeagueDie_Char_01";
constexpr float kShoutSeconds = 1.5f;
constexpr int kEquipLayer = 10;
// Shown when no weapon is worn. It leaves _EquipWeapon false, so a bare-handed swing spawns no
// attack effect.
constexpr const char* kDefaultWeapon = "weapon_000000";
constexpr const char* kAttackEffect = "Effect/AttackEffect_01";
constexpr const char* kSpawnEffect = "Effect/MainScene/Char_Spawn_Effect_01";

void Shake(float power, engine::Vector3 at) {
  if (ShakeCamera* camera = ShakeCamera::_myShakeCam.Get()) camera->StartShake(power, at);
}

// The rig ends up at "Body/Char/Char", and SetFace, SetNude and PlayAni find it or its children by
// that path. Renaming or moving a node makes them quietly do nothing. Wow, Nude, BackPack and
// Shout start switched off until their own methods show them.
engine::GameObject* BuildPlayer(std::string_view skin, std::string_view family) {
  engine::GameObject& root = UnitParts::Build(std::string(skin), UnitPartsData::Family("units", family),
                                              std::string(skin) + "_Shadow");
  // The result of Find is used unchecked, so UnitParts::Build has to supply "Body/Char" for both
  // families used here.
  engine::Transform& sprite = *root.GetTransform().Find("Body/Char");
  engine::GameObject& rig = engine::GameObject::Create("Char", &sprite.GetGameObject());
  engine::Animator& animator = rig.AddComponent<engine::Animator>();
  // These names must match kStates in PlayAni. Jump returns to Normal by itself, while Die names
  // no state to follow it.
  animator.AddState("Normal", 1.0f, true);
  animator.AddState("Die", 0.5f);
  animator.AddState("Cry", 1.0f, true);
  animator.AddState("Freeze", 1.0f, true);
  animator.AddState("Jump", 1.0f).next = "Normal";
  engine::GameObject::Create("Wow", &rig).SetActive(false);
  engine::GameObject& body = engine::GameObject::Create("Body", &rig);
  engine::SpriteRenderer& renderer = body.AddComponent<engine::SpriteRenderer>();
  renderer.SetSprite(std::string(skin));
  renderer.SetMaterial(engine::Material("Char", UnitParts::kCharShader));
  engine::GameObject::Create("Nude", &rig).SetActive(false);
  engine::GameObject& weapon = engine::GameObject::Create("Weapon", &rig);
  engine::GameObject& shield = engine::GameObject::Create("Shield", &rig);
  engine::GameObject& backPack = engine::GameObject::Create("BackPack", &rig);
  backPack.SetActive(false);
  engine::GameObject& shout = engine::GameObject::Create("Shout", &root);
  shout.GetTransform().SetLocalPosition({0.0f, 2.0f, 0.0f});
  CharShout::Build(shout, MyUtil::GetLocalizeTextWithKey("Shout_01"));
  shout.SetActive(false);

  root.AddComponent<CharMat>();
  Player& player = root.AddComponent<Player>();
  player._WeaponObj = &weapon;
  player._ShieldObj = &shield;
  player._BackPackObj = &backPack;
  player._AtkSound = {"Attack_01", "Attack_02"};
  player._DamageSound = {"Damage_01"};
  return &root;
}

// A weapon model swings by one of its attack states and carries the shape of its hit box.
void BuildWeaponParts(engine::GameObject& root) {
  engine::Animator& animator = root.AddComponent<engine::Animator>();
  animator.AddState("Idle", 1.0f, true);
  animator.AddState("Attack_01", 0.2f).next = "Idle";
  animator.AddState("Attack_02", 0.2f).next = "Idle";
  // The names must be those of the attack states above; each of these falls back to Idle on its
  // own.
  root.AddComponent<PlayerWeaponAni>()._AniList = {"Attack_01", "Attack_02"};
  engine::GameObject& hit = engine::GameObject::Create("Hit", &root);
  hit.GetTransform().SetLocalPosition({-0.6f, 0.0f, 0.0f});
  engine::SphereCollider& shape = hit.AddComponent<engine::SphereCollider>();
  shape.SetRadius(0.6f);
  shape.SetIsTrigger(true);
  hit.SetLayer(UnitParts::kHitLayer);
  root.AddComponent<Weapon>();
}

// The auto-play child: its sphere trigger is the unit's sight.
engine::GameObject* BuildAI() {
  engine::GameObject& root = engine::GameObject::Create("AI");
  root.SetLayer(UnitParts::kSightLayer);
  engine::SphereCollider& sight = root.AddComponent<engine::SphereCollider>();
  sight.SetRadius(AI::kDefaultSight);
  sight.SetIsTrigger(true);
  root.AddComponent<AI>();
  return &root;
}

}  // namespace

// The mounts' scales are kept here because HideEquipItem overwrites them with zero, and
// UnHideEquipItem has no other source for the old size.
void Player::Awake() {
  Unit::Awake();
  if (engine::Transform* shout = _transform().Find("Shout")) _ShoutObj = &shout->GetGameObject();
  if (_WeaponObj) _WeaponScale = _WeaponObj->GetTransform().LocalScale();
  if (_ShieldObj) _ShieldScale = _ShieldObj->GetTransform().LocalScale();
}

void Player::Start() {
  ShowEquipment();
  StartRoutine("StartAutoAtk", StartAutoAtk());
  // Having a MyController on the same object is what makes this the own character. SetDamage and
  // the league death read the flag later.
  _MyChar = GetComponent<MyController>() != nullptr;
}

// The path is family plus code, as in "Item/Weapon/" + "weapon_000000", and the model becomes a
// child of the mount.
void Player::ShowEquipModel(const char* family, const std::string& code, engine::GameObject& mount) {
  if (engine::GameObject* model =
          SimpleScript::MakeObjectWithParent(std::string(family) + code, &mount, kEquipLayer))
    (void)model;
}

// Type and code are read from the inventory item found by unique id, not from the worn entry
// itself. Without a weapon mount or character data nothing is shown, shields included.
void Player::ShowEquipment() {
  if (!_WeaponObj || !_CharData) return;
  for (const auto& equipped : _CharData->_Equip_Item) {
    std::shared_ptr<ItemData> item =
        equipped ? MyUtil::GetItemDataWithUniqueID(equipped->_UniqueId) : nullptr;
    // A worn item that left the inventory ends the display there.
    if (!item) return;
    if (item->_ItemType == MyItemType::Shield && _ShieldObj) {
      ShowEquipModel("Item/Shield/", item->_ItemCode, *_ShieldObj);
    } else if (item->_ItemType == MyItemType::Weapon) {
      _EquipWeapon = true;
      ShowEquipModel("Item/Weapon/", item->_ItemCode, *_WeaponObj);
    }
  }
  // Also skipped when SetCustomEquipment has already set _EquipWeapon, so a chosen weapon is not
  // joined by the default one.
  if (!_EquipWeapon) ShowEquipModel("Item/Weapon/", kDefaultWeapon, *_WeaponObj);
}

void Player::SetCharDataWithCharType(std::shared_ptr<CharData> Data, MyCharType CharType) {
  _CharData = std::move(Data);
  _Type = CharType;
  _ATKSpeed = _CharData ? std::max(_CharData->_PassiveData._ATKSpeed, 0.5f) : 0.5f;
}

// Makes the AI child from its template and tells it which unit it steers. Until this has run,
// SetAISight does nothing.
void Player::SetAI() {
  engine::GameObject* ai = SimpleScript::MakeObjectWithParent(kAIPath, &_gameObject());
  if (!ai) return;
  ai->SetName("AI");
  _AI = ai->GetComponent<AI>();
  if (_AI) _AI->SetMyUnit(*this);
}

void Player::SetAISight(int min, int max) {
  if (AI* ai = _AI.Get()) ai->SetRandomColliderSize(min, max);
}

// Dresses the unit by item code alone, without looking in the inventory. Codes that are neither
// shield nor weapon are ignored.
void Player::SetCustomEquipment(const std::string& ItemCode) {
  switch (MyUtil::GetItemTypeWithItemCode(ItemCode)) {
    case MyItemType::Shield:
      if (_ShieldObj) ShowEquipModel("Item/Shield/", ItemCode, *_ShieldObj);
      break;
    case MyItemType::Weapon:
      _EquipWeapon = true;
      if (_WeaponObj) ShowEquipModel("Item/Weapon/", ItemCode, *_WeaponObj);
      break;
    default: break;
  }
}

void Player::ShowBackPack() {
  if (_BackPackObj) _BackPackObj->SetActive(true);
}

// Hides by scale, so the weapon and shield objects stay as active as they were. The hit box is
// switched off as well; UnHideEquipItem does not switch it back on, the next Attack does.
void Player::HideEquipItem() {
  if (_WeaponObj) _WeaponObj->GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
  if (_ShieldObj) _ShieldObj->GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
  if (_HitObj) _HitObj->GetGameObject().SetActive(false);
}

void Player::UnHideEquipItem() {
  if (_WeaponObj) _WeaponObj->GetTransform().SetLocalScale(_WeaponScale);
  if (_ShieldObj) _ShieldObj->GetTransform().SetLocalScale(_ShieldScale);
}

// Only Wow and Normal have an effect; any other state leaves the face as it is.
void Player::SetFace(MyFaceState FaceState) {
  engine::Transform* wow = _transform().Find("Body/Char/Char/Wow");
  if (!wow) return;
  if (FaceState == MyFaceState::Wow) wow->GetGameObject().SetActive(true);
  if (FaceState == MyFaceState::Normal) wow->GetGameObject().SetActive(false);
}

void Player::SetNude() {
  if (engine::Transform* body = _transform().Find("Body/Char/Char/Body"))
    body->GetGameObject().SetActive(false);
  if (engine::Transform* nude = _transform().Find("Body/Char/Char/Nude"))
    nude->GetGameObject().SetActive(true);
}

// The enum value is used as an index, so the order of PlayerState must match kStates. Values
// outside 0 to 4 are ignored.
void Player::PlayAni(PlayerState Ani) {
  static constexpr const char* kStates[] = {"Normal", "Die", "Cry", "Freeze", "Jump"};
  const int index = static_cast<int>(Ani);
  if (index < 0 || index > 4) return;
  engine::Transform* rig = _transform().Find("Body/Char/Char");
  if (!rig) return;
  if (auto* animator = rig->GetGameObject().GetComponent<engine::Animator>()) animator->Play(kStates[index]);
}

// Restarting lets a second shout have its full 1.5 seconds; otherwise the first one's pending
// switch-off would cut it short.
void Player::StartShout() { RestartRoutine("ShowShout", ShowShout()); }

engine::Routine Player::ShowShout() {
  if (!_ShoutObj) co_return;
  _ShoutObj->SetActive(true);
  co_await engine::WaitSeconds(kShoutSeconds);
  if (_ShoutObj) _ShoutObj->SetActive(false);
}

// Stops walking and swinging. While the flag is set, StartAttack refuses and StartAutoAtk keeps
// the hit box off.
void Player::Hold() {
  SetGo(false);
  _AtkStop.Set(UnitHolds::Hold, true);
}

// One swing: sound, weapon and effect first, then the hit box for a short moment. It returns at
// once while _WaitATK is set or before StartAutoAtk has filled _HitGameObj, so callers may start
// it every frame.
engine::Routine Player::Attack() {
  if (_WaitATK || !_HitGameObj) co_return;
  ChangeUnitID();
  if (!_JustSprite) PlayAttackSound();
  if (_WeaponObj) {
    _WeaponObj->SetActive(false);
    _WeaponObj->SetActive(true);
  }
  MainSceneMgr* director = MainSceneMgr::Singleton();
  // Only a real weapon gets the effect. It copies the body's scale and follows the unit, so it
  // stays with a character that moves during the swing.
  if (director && _EquipWeapon && director->_Pool && _Body) {
    if (engine::GameObject* effect = director->_Pool->Spawn(kAttackEffect, _transform().Position())) {
      effect->GetTransform().SetLocalScale(_Body->LocalScale());
      if (auto* follow = effect->GetComponent<AutoTargetPosition>()) follow->SetTarget(_transform());
    }
  }
  // The hit box comes on one frame after the weapon and stays on for 0.1 seconds. The reference is
  // tested again after each wait because the object can be gone by then.
  co_await engine::NextFrame();
  if (_HitGameObj) _HitGameObj->SetActive(true);
  co_await engine::WaitSeconds(0.1f);
  if (_HitGameObj) _HitGameObj->SetActive(false);
}

// Holds _WaitATK for the time between two swings. The check at the top keeps a second copy from
// running alongside, which would clear the flag too early.
engine::Routine Player::WaitAttackTime() {
  if (_WaitATK) co_return;
  _WaitATK = true;
  // The wait is one second divided by the combined speed: 2 times a factor of 1 gives 0.5 seconds.
  // With frames of 0.2 seconds the sum goes 0.2, 0.4, 0.6, so the flag clears two frames after the
  // start.
  const float wait = 1.0f / (_ATKSpeed * ConfigScript::_UnitATKSpeed);
  // Summed frame times, the starting frame's included: swings fall on whole frames.
  float sum = engine::Time::deltaTime;
  while (sum < wait) {
    co_await engine::NextFrame();
    sum += engine::Time::deltaTime;
  }
  _WaitATK = false;
}

// Runs for the unit's whole life. _HitObj has to be set before the first step, or the routine ends
// for good and no swing ever gets a hit box.
engine::Routine Player::StartAutoAtk() {
  if (!_HitObj) co_return;
  _HitGameObj = &_HitObj->GetGameObject();
  for (;;) {
    // Checked every frame, so a block that begins in mid-swing turns the hit box off without
    // waiting for Attack to finish.
    if (_SafeMode || _AtkStop) {
      if (_HitGameObj) _HitGameObj->SetActive(false);
    } else if (!_CustomMove) {
      // Attack has to start before WaitAttackTime: it tests _WaitATK, which the second routine
      // sets, so the reverse order would block every swing.
      StartRoutine("Attack", Attack());
      StartRoutine("WaitAttackTime", WaitAttackTime());
    }
    co_await engine::NextFrame();
  }
}

// The swing on request. Unlike the automatic loop it also refuses while _SkillOn is set, but it
// does not look at _CustomMove. The shared _WaitATK keeps it from adding swings beyond the attack
// rate.
void Player::StartAttack() {
  if (_SafeMode || _SkillOn || _AtkStop) return;
  StartRoutine("Attack", Attack());
  StartRoutine("WaitAttackTime", WaitAttackTime());
}

// Casts by equipment slot. A blocked cast is reported in the log, while a slot outside the list is
// dropped without a word and does not count for the quest.
void Player::UseSkill(int Index) {
  if (_SafeMode || _SkillOn || _AtkStop) {
    if (MainUIMgr::Singleton)
      MainUIMgr::Singleton->ShowLog(MyLogType::System, MyUtil::GetLocalizeTextWithKey("No_Skill_01"));
    return;
  }
  if (!_CharData || Index < 0 || Index >= static_cast<int>(_CharData->_Equip_Skill.size())) return;
  UseSkill(_CharData->_Equip_Skill[static_cast<std::size_t>(Index)]);
  MyUtil::CheckQuestCode(MyQuestCode::Use_Skill_01);
}

// Each known item code names one skill object, which is made as a child of the unit. Being called
// directly, it repeats only the _SkillOn test, not the checks for safe mode and holds.
void Player::UseSkill(const std::string& ItemCode) {
  if (_SkillOn) return;
  std::string name;
  if (ItemCode == "Item_000050") name = "Char_Skill_01";
  if (ItemCode == "Item_000051") name = "Char_Skill_02";
  if (ItemCode == "Item_000052") name = "Char_Skill_03";
  // The stats are copied before the skill object exists, so StopSkill can bring back the values
  // from before the cast.
  if (_CharData) _SavePassive = _CharData->_PassiveData;
  // The last cast's object is finished (switched off); only the new one is kept.
  if (_SkillObj) engine::Destroy(_SkillObj.Get());
  _SkillObj = SimpleScript::MakeObjectWithParent("Skill/CharSkill/" + name, &_gameObject());
  if (MyAudioMgr::instance) MyAudioMgr::instance->PlaySound("MagicCast_01");
}

// Ends a skill and undoes its traces on the unit. It can be called with no skill running, as
// StartJump does; the stats are then left alone.
void Player::StopSkill() {
  // Read before the flag is cleared, since the restore below depends on it.
  const bool running = _SkillOn;
  _SkillOn = false;
  if (_SkillObj) _SkillObj->SetActive(false);
  _AtkStop.Set(UnitHolds::Skill, false);
  // The kept stats go back only over a running skill, and only once.
  if (running && _SavePassive && _CharData) _CharData->_PassiveData = *_SavePassive;
  // Dropping the copy keeps a later stop from writing outdated stats over newer ones.
  _SavePassive.reset();
  UnHideUnit();
  UnHideEquipItem();
  // Once _IsDie is set, the collider stays off even when a skill is stopped afterwards.
  if (_Collider && !_IsDie) _Collider->GetGameObject().SetActive(true);
  SetCharColor(engine::Color::Black());
}

void Player::Jump() { RestartRoutine("StartJump", StartJump()); }

// A jump ends any skill, then blocks swings and moves the collider away for one second. Jump
// restarts the routine, so a second jump begins a new full second.
engine::Routine Player::StartJump() {
  StopSkill();
  _AtkStop.Set(UnitHolds::Jump, true);
  PlayAni(PlayerState::Jump);
  if (MyAudioMgr::instance) MyAudioMgr::instance->PlaySound("Jump_01");
  if (_Collider) {
    const engine::Vector3 p = _Collider->LocalPosition();
    // The collider is lowered by position and not switched off, so its active state is left to the
    // skill and death code.
    _Collider->SetLocalPosition({p.x, -500.0f, p.z});
  }
  co_await engine::WaitSeconds(1.0f);
  // It goes back to the local origin and not to a remembered place, so the collider has to rest at
  // zero.
  if (_Collider) _Collider->SetLocalPosition({0.0f, 0.0f, 0.0f});
  _AtkStop.Set(UnitHolds::Jump, false);
  _SkillOn = false;
}

// Drinks from an equipment slot; an index outside the list does nothing.
void Player::UseHpPotion(int Index) {
  if (!_CharData || Index < 0 || Index >= static_cast<int>(_CharData->_Equip_Potion.size())) return;
  UseHpPotion(_CharData->_Equip_Potion[static_cast<std::size_t>(Index)]);
}

void Player::UseHpPotion(const std::string& ItemCode) {
  const Item_DbRow* row = TableRegistry::_Item_DB->GetRow(ItemCode);
  if (!row || !_CharData) return;
  const int heal = SimpleScript::ConvertInt(row->_Etc_Value);
  // Health stops at the maximum: 80 plus 50 with a maximum of 100 gives 100. The label below still
  // shows the potion's full 50.
  _CharData->_HP = std::min(_CharData->_HP + heal, MyUtil::GetMaxHP(*_CharData));
  ReloadHp();
  ShowBodyEffectWithGameObject("Effect/Use_Postion_01", true);
  engine::GameObject* layer = MainUIMgr::Singleton ? MainUIMgr::Singleton->_EffectUI.Get() : nullptr;
  if (engine::GameObject* label = SimpleScript::MakeObjectWithParent(HpLabel::kPath, layer))
    if (auto* text = label->GetComponent<HpLabel>()) text->SetHpText(heal, _gameObject());
  if (MyAudioMgr::instance) MyAudioMgr::instance->PlaySound("UseItem_01");
}

// Damage after death is ignored from the first line on. The base class handles the hit, then this
// method adds the screen effects and decides on death.
void Player::SetDamage(AttackerData AD) {
  if (dying_) return;
  Unit::SetDamage(AD);
  // In safe mode the base handling has already run, but there is no screen effect and no death.
  if (_SafeMode) return;
  const bool raid = MainSceneMgr::_StageData && MainSceneMgr::_StageData->_StageMode == StageMode::Raid;
  // In a raid every player's hit shakes the screen; elsewhere only the own character's does.
  if (raid || _MyChar) {
    if (MainUIMgr::Singleton) MainUIMgr::Singleton->ShowDamageScreenEffect();
    Shake(20.0f, _transform().Position());
  }
  if (!_CharData || _CharData->_HP > 0) return;
  MainSceneMgr* director = MainSceneMgr::Singleton();
  // The potion buttons go away only when the fallen unit is the director's current character, and
  // never in a raid.
  if (!raid && director && director->_MyChar.Get() == &_transform() && MainUIMgr::Singleton)
    MainUIMgr::Singleton->HidePotionUI();
  Die();
}

// dying_ is set before any routine starts and is not cleared here, so several hits in one frame
// still start one death only.
void Player::Die() {
  if (dying_) return;
  dying_ = true;
  if (_Rigidbody) _Rigidbody->SetVelocity({0.0f, 0.0f, 0.0f});
  // Without stage data the death plays as in Adventure, which has no case of its own and takes the
  // default branch.
  const StageMode mode =
      MainSceneMgr::_StageData ? MainSceneMgr::_StageData->_StageMode : StageMode::Adventure;
  switch (mode) {
    case StageMode::League: StartRoutine("PlayerDie_TypeC", PlayerDie_TypeC()); break;
    case StageMode::Raid: StartRoutine("PlayerDie_TypeD", PlayerDie_TypeD()); break;
    case StageMode::Dungeon: StartRoutine("PlayerDie_TypeB", PlayerDie_TypeB()); break;
    default: StartRoutine("PlayerDie_TypeA", PlayerDie_TypeA()); break;
  }
}

// The common part of the first three deaths. The Death flag also makes StartAutoAtk switch the hit
// box off, so a fallen unit deals no more hits.
void Player::Fall() {
  if (_Collider) _Collider->GetGameObject().SetActive(false);
  PlayAni(PlayerState::Die);
  SetGo(false);
  _AtkStop.Set(UnitHolds::Death, true);
  if (_CharInfoUI) _CharInfoUI->Hide();
}

// The adventure death ends the game. _GameOver is set before the first wait, so others can see it
// during the scene, and "GameOver" loads after 1.5 + 1.5 + 1 = 4 seconds.
engine::Routine Player::PlayerDie_TypeA() {
  if (MainSceneMgr* director = MainSceneMgr::Singleton()) director->_GameOver = true;
  Fall();
  if (MainUIMgr::Singleton)
    MainUIMgr::Singleton->ShowLog(MyLogType::System, MyUtil::GetLocalizeTextWithKey("체력이 없어 쓰려졌다."));
  // Position and master are kept for the steps after the waits. The master stands 3 units along x
  // from the fallen character and is held by a reference that is tested again before each use.
  const engine::Vector3 p = _transform().Position();
  engine::Ref<engine::GameObject> master =
      SimpleScript::MakeObjectWithParent(Master::kPath, p + engine::Vector3{3.0f, 0.0f, 0.0f});
  if (master)
    if (auto* talker = master->GetComponent<Master>()) talker->Talk();
  SimpleScript::MakeObjectWithParent(kSpawnEffect, master ? master->GetTransform().Position() : p);
  if (MyAudioMgr::instance) MyAudioMgr::instance->PlaySound("Lightning");
  Shake(3.0f, p);
  co_await engine::WaitSeconds(1.5f);
  SimpleScript::MakeObjectWithParent(kSpawnEffect, p);
  if (master) SimpleScript::MakeObjectWithParent(kSpawnEffect, master->GetTransform().Position());
  Shake(3.0f, p);
  if (MyAudioMgr::instance) MyAudioMgr::instance->PlaySound("Lightning");
  // Scaled to nothing instead of destroyed, because this routine belongs to the unit and still has
  // to load the next scene.
  _transform().SetLocalScale({0.0f, 0.0f, 0.0f});
  SimpleScript::MakeObjectWithParent(TombStone::kPath, p);
  if (master) {
    master->GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
    if (auto* talker = master->GetComponent<Master>()) talker->HideTalk();
  }
  MyUtil::AddAchievementValue("Achievement_07");
  co_await engine::WaitSeconds(1.5f);
  engine::GameObject* layer = MainUIMgr::Singleton ? MainUIMgr::Singleton->_MainUI.Get() : nullptr;
  if (engine::GameObject* fade = SimpleScript::MakeObjectWithParent(FIFO::kPath, layer))
    if (auto* fifo = fade->GetComponent<FIFO>()) fifo->_Type = FIFOType::FadeOut;
  co_await engine::WaitSeconds(1.0f);
  SimpleScript::LoadScene("GameOver");
}

// The dungeon death: after 2 seconds the next living character takes over, or with none left the
// lobby loads 3 seconds later.
engine::Routine Player::PlayerDie_TypeB() {
  Fall();
  if (_AI) _AI->SetEnabled(false);
  co_await engine::WaitSeconds(2.0f);
  ShowBodyEffectWithGameObject(kSpawnEffect, true);
  if (MyAudioMgr::instance) MyAudioMgr::instance->PlaySound("Lightning");
  MainSceneMgr* director = MainSceneMgr::Singleton();
  QVUserData* record = UserMgr::Singleton ? &UserMgr::Singleton->_QVUserData : nullptr;
  bool survivor = false;
  // One character with health above zero is enough; null entries are passed over. Without a user
  // record there is no survivor.
  if (record)
    for (const auto& c : record->_CharList) survivor = survivor || (c && c->_HP > 0);
  if (survivor && director) {
    // Stored before the successor is made, while this unit still has a position to give.
    director->_LastPlayerPosition = _transform().Position();
    // The fallen unit leaves the party list before it goes.
    std::erase_if(director->_PlayerList, [this](const engine::Ref<Player>& p) { return p.Get() == this; });
    director->MakePlayerDungeonMode(true);
    engine::Destroy(&_gameObject());
    co_return;
  }
  // With no survivor the unit is only hidden for now, since the fade and the scene change below
  // are still to run.
  _transform().SetLocalScale({0.0f, 0.0f, 0.0f});
  co_await engine::WaitSeconds(1.5f);
  if (engine::GameObject* fade = SimpleScript::MakeObjectWithParent(FIFO::kPath, MyUtil::GetMainUI()))
    if (auto* fifo = fade->GetComponent<FIFO>()) fifo->_Type = FIFOType::FadeOut;
  co_await engine::WaitSeconds(1.5f);
  // The list entry goes before the object does, so the party keeps no reference to a destroyed
  // player.
  if (director)
    std::erase_if(director->_PlayerList, [this](const engine::Ref<Player>& p) { return p.Get() == this; });
  SimpleScript::LoadScene("DungeonLobbyScene");
  engine::Destroy(&_gameObject());
}

// The league death: the unit stays in the scene at zero scale, and the end of the match is checked
// after 2 seconds.
engine::Routine Player::PlayerDie_TypeC() {
  if (_AI) _AI->SetEnabled(false);
  Fall();
  co_await engine::WaitSeconds(1.0f);
  // Set well before CheckFinishLeague is called, so the unit already counts as dead by then.
  _IsDie = true;
  ShowBodyEffectWithGameObject("Unit/MonsterDie_01", true);
  Shake(4.0f, _transform().Position());
  _transform().SetLocalScale({0.0f, 0.0f, 0.0f});
  co_await engine::WaitSeconds(1.0f);
  MainSceneMgr* director = MainSceneMgr::Singleton();
  // The own character leaves a dummy player behind. It is made before the finish check, which may
  // end the match.
  if (_MyChar && director) director->MakeDummyPlayer();
  if (director) director->CheckFinishLeague();
}

// The raid death also enters the character in the user's list of fallen. It does not use Fall: a
// hidden unit is shown again first, and its info display stays until the end.
engine::Routine Player::PlayerDie_TypeD() {
  if (_Collider) _Collider->GetGameObject().SetActive(false);
  UnHideUnit();
  PlayAni(PlayerState::Die);
  SetGo(false);
  _AtkStop.Set(UnitHolds::Death, true);
  if (UserMgr::Singleton && _CharData) {
    std::vector<std::string>& fallen = UserMgr::Singleton->_QVUserData._RaidData._DieCharCode;
    // An entry is the base code, a comma and the server time. A character already listed gets its
    // line replaced, so repeated deaths do not lengthen the list.
    const std::string entry = _CharData->_CharBaseCode + "," + DateText::Format(MyServerTime::_CurrentTime);
    bool found = false;
    for (std::string& line : fallen) {
      // The base code before the comma, so "Char_01" never stands for "Char_010".
      if (line.substr(0, line.find(',')) == _CharData->_CharBaseCode) {
        line = entry;
        found = true;
      }
    }
    if (!found) fallen.push_back(entry);
  }
  // The entry and this flag are both written before the wait, so they are in place when
  // CheckFinishRaid runs 2 seconds later.
  _IsDie = true;
  co_await engine::WaitSeconds(2.0f);
  ShowBodyEffectWithGameObject(kSpawnEffect, true);
  if (MyAudioMgr::instance) MyAudioMgr::instance->PlaySound("Lightning");
  if (MainSceneMgr* director = MainSceneMgr::Singleton()) director->CheckFinishRaid();
  if (_CharInfoUI) _CharInfoUI->Hide();
  // The last step, after which the unit is switched off but not destroyed.
  _gameObject().SetActive(false);
}

// For a family, the first function decides whether a name is valid and the second builds it. The
// tables are read when a name is asked for, not at registration.
void Player::RegisterTemplates() {
  engine::Resources::RegisterFamily(
      kMyCharPrefix,
      [](std::string_view name) {
        if (name == kLeagueGhost) return true;
        for (std::string_view skin : TableRegistry::_Skin_DB->rowNames)
          if (skin == name) return true;
        return false;
      },
      [](std::string_view name) {
        // The name serves as the skin, and the family chooses the set of unit parts.
        return BuildPlayer(name, name == kLeagueGhost ? "LeagueGhost" : "MyChar");
      });
  engine::Resources::Register(kAIPath, BuildAI);
  Master::RegisterTemplates();
  // Weapon and shield models over the item table, and the default weapon of a bare hand.
  for (const char* family : {"Item/Weapon/", "Item/Shield/"}) {
    const MyItemType type =
        std::string_view(family) == "Item/Weapon/" ? MyItemType::Weapon : MyItemType::Shield;
    engine::Resources::RegisterFamily(
        family,
        [type](std::string_view name) {
          // The default weapon is let through without a table row, but only under the weapon path.
          if (type == MyItemType::Weapon && name == kDefaultWeapon) return true;
          // A code from the item table must also have the family's type, so a shield code under
          // "Item/Weapon/" is refused.
          for (std::string_view code : TableRegistry::_Item_DB->rowNames)
            if (code == name) return MyUtil::GetItemTypeWithItemCode(name) == type;
          return false;
        },
        [type](std::string_view name) {
          engine::GameObject& root = engine::GameObject::Create(std::string(name));
          engine::GameObject& model = engine::GameObject::Create("Model", &root);
          engine::SpriteRenderer& picture = model.AddComponent<engine::SpriteRenderer>();
          picture.SetSprite(std::string(name));
          picture.SetMaterial(engine::Material("Equip", CharMat::kShader));
          // Only weapons get the swing animation and hit box; a shield is just a picture.
          if (type == MyItemType::Weapon) BuildWeaponParts(root);
          return &root;
        });
  }
  // Spawned from the pool by Attack, so it carries AutoDespawn. Its 0.2 seconds outlast the 0.1
  // seconds of the hit box.
  engine::Resources::Register(kAttackEffect, [] {
    engine::GameObject& root = engine::GameObject::Create("AttackEffect_01");
    root.AddComponent<AutoTargetPosition>();
    root.AddComponent<AutoDespawn>()._DespawnTime = 0.2f;
    return &root;
  });
  engine::Resources::Register("Effect/Use_Postion_01", [] {
    engine::GameObject& root = engine::GameObject::Create("Use_Postion_01");
    root.AddComponent<AutoDespawn>()._DespawnTime = 0.5f;
    return &root;
  });
  // Made directly by the adventure death instead of drawn from the pool, so it carries
  // AutoDestroy.
  engine::Resources::Register(kSpawnEffect, [] {
    engine::GameObject& root = engine::GameObject::Create("Char_Spawn_Effect_01");
    root.AddComponent<AutoDestroy>().DestroyTime = 1.0f;
    return &root;
  });
}

}  // namespace qv
