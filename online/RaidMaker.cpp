/*
 * Sets up the raid fight as one timed sequence. Awake collects the stands, and Start launches
 * SetRaid, which makes the HUD, reads the boss from MainSceneMgr::_StageData, waits for
 * MakePlayer, records the party as fallen, shows the warning and finally calls MakeBoss. The order
 * carries meaning: MakePlayer uses the fallen entries to decide who may fight, so SetAllDie must
 * not run before it. Units are shared through the director's lists, and the heroes are the saved
 * party records themselves, so changes made here outlast the scene.
 */
#include "online/RaidMaker.h"

#include <algorithm>
#include <memory>
#include <string>

#include "battle/MainSceneMgr.h"
#include "battle/MainUIMgr.h"
#include "battle/MyCharType.h"
#include "battle/Player.h"
#include "combat/ShakeCamera.h"
#include "core/AutoDestroy.h"
#include "core/DateText.h"
#include "core/MyAudioMgr.h"
#include "core/MyServerTime.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/random/Random.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderLayers.h"
#include "online/MyRaidData.h"
#include "online/RaidInfoUI.h"
#include "online/RaidMonster.h"
#include "shops/CharData.h"
#include "stages/StageData.h"
#include "tables/Raid_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

constexpr int kPartySize = 3;

void Sound(std::string_view name) {
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound(name);
}

// Looks for a fallen entry by the hero's base code, whatever its time; expired entries are removed
// by RaidMenuUI::CheckResetCharTime, not here.
bool HasEntry(const MyRaidData& raid, const std::string& baseCode) {
  return std::any_of(raid._DieCharCode.begin(), raid._DieCharCode.end(),
                     [&](const std::string& entry) { return MyRaidData::EntryOf(entry, baseCode); });
}

}  // namespace

void RaidMaker::Awake() {
  // The stands and the boss's place are the maker's children, made by the map.
  _CharPos.clear();
  // Stands that are not found are left out and the later ones move up: without CharPos_1,
  // CharPos_2 becomes index 1. MakePlayer therefore limits the party by the number of stands
  // found.
  for (int i = 0; i < kPartySize; ++i)
    if (engine::Transform* stand = _transform().Find("CharPos_" + std::to_string(i)))
      _CharPos.emplace_back(stand);
  _BossPos = _transform().Find("BossPos");
}

void RaidMaker::Start() { StartRoutine("SetRaid", SetRaid()); }

// A hero already on the list keeps the older time, so entering again does not lengthen a lock that
// is running.
void RaidMaker::SetAllDie() {
  if (!UserMgr::Singleton) return;
  QVUserData& record = UserMgr::Singleton->_QVUserData;
  const std::string now = DateText::Format(MyServerTime::_CurrentTime);
  for (std::size_t i = 0; i < record._CharList.size() && i < static_cast<std::size_t>(kPartySize); ++i) {
    const std::shared_ptr<CharData>& hero = record._CharList[i];
    if (hero && !HasEntry(record._RaidData, hero->_CharBaseCode))
      record._RaidData._DieCharCode.push_back(hero->_CharBaseCode + "," + now);
  }
}

engine::Routine RaidMaker::SetRaid() {
  // Made first, because MakePlayer hands each unit to the HUD as it appears.
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(RaidInfoUI::kPath, MyUtil::GetMainUI());
  _InfoUI = made ? made->GetComponent<RaidInfoUI>() : nullptr;
  const auto& request = MainSceneMgr::_StageData;
  // The request is set before the scene loads, by RaidMenuUI::GoToRaid for one. Without a boss
  // code the sequence stops here, before a hero is made or recorded as fallen.
  if (!request || request->_StageCodeList.empty()) {
    engine::Log::Error("RaidMaker: the raid request names no boss");
    co_return;
  }
  _RaidDB = TableRegistry::_Raid_DB->GetRow(request->_StageCodeList.front());
  // Awaited to its end before SetAllDie: with the entries written first, HasEntry would match the
  // whole party and MakePlayer would hide them.
  co_await MakePlayer();
  SetAllDie();
  // Started on the HUD manager as its own routine and not awaited; the fixed wait below sets the
  // pace of this sequence.
  if (MainUIMgr* hud = MainUIMgr::Singleton.Get())
    hud->StartRoutine("ShowRaidWarningUI", hud->ShowRaidWarningUI());
  co_await engine::WaitSeconds(kWarningSeconds);
  // MakePlayer put the units on hold with _AtkStop; they are released just before the boss
  // appears, so they do not attack during the warning.
  if (MainSceneMgr* director = MainSceneMgr::Singleton())
    for (const auto& unit : director->_PlayerList)
      if (Player* player = unit.Get()) player->_AtkStop = false;
  MakeBoss();
}

engine::Routine RaidMaker::MakePlayer() {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  if (!director || !UserMgr::Singleton) co_return;
  // A copy of the handles: the party's own records are bound, so the fight changes them.
  const std::vector<std::shared_ptr<CharData>> heroes = UserMgr::Singleton->_QVUserData._CharList;
  const MyRaidData& raid = UserMgr::Singleton->_QVUserData._RaidData;
  // The smallest of three limits, so neither heroes nor _CharPos is read past its end: 5 heroes
  // and 2 stands give a party of 2.
  const std::size_t party = std::min({heroes.size(), _CharPos.size(), static_cast<std::size_t>(kPartySize)});
  for (std::size_t i = 0; i < party; ++i) {
    const std::shared_ptr<CharData>& hero = heroes[i];
    engine::Transform* stand = _CharPos[i].Get();
    if (!hero || !stand) continue;
    engine::GameObject* object =
        SimpleScript::MakeObjectWithParent(kFigurePrefix + hero->GetCharCode(), &stand->GetGameObject());
    Player* unit = object ? object->GetComponent<Player>() : nullptr;
    if (!unit) continue;
    unit->SetCharDataWithCharType(hero, MyCharType::Player);
    // Written on the party's own record, so the heroes stay without movement after the fight until
    // RaidLobbyMgr::Start calls MyUtil::ReloadCharStat.
    hero->_PassiveData._MoveSpeed = 0.0f;
    hero->_PassiveData._IncMoveSpeed = 0.0f;
    unit->SetGo(false);
    unit->SetRotate(engine::Vector3{0.0f, 90.0f, 0.0f});
    unit->SetTopViewAngle();
    unit->_AtkStop = true;
    // Fallen heroes are handed to the HUD and the director as well, in the same order, because the
    // slots are later shown by position in the director's list.
    if (_InfoUI) _InfoUI->SetPlayer(*unit);
    director->_PlayerList.emplace_back(unit);
    // A hero locked from an earlier attempt takes a place but no part: hidden, at 0 hit points and
    // marked dead, without the arrival effect.
    if (HasEntry(raid, hero->_CharBaseCode)) {
      unit->HideUnit();
      hero->_HP = 0;
      unit->_IsDie = true;
    } else {
      if (engine::GameObject* effect =
              SimpleScript::MakeObjectWithParent(kPartySpawnEffect, object->GetTransform().Position()))
        engine::RenderLayers::SetLayerRecursively(*effect, 0);
      Sound("Lightning");
      if (ShakeCamera* camera = ShakeCamera::_myShakeCam.Get()) camera->StartShake(50.0f);
    }
    co_await engine::WaitSeconds(engine::Random::Range(0.03f, 0.1f));
  }
  // Slots are shown once the whole party is in, and the hit points are loaded last so that they
  // cover the fallen heroes set to 0 above.
  if (RaidInfoUI* hud = _InfoUI.Get()) {
    for (std::size_t i = 0; i < director->_PlayerList.size(); ++i) hud->ShowSlot(static_cast<int>(i));
    hud->ReloadHP();
  }
}

void RaidMaker::MakeBoss() {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  const QVUserData* record = UserMgr::Singleton ? &UserMgr::Singleton->_QVUserData : nullptr;
  // _RaidDB is set after SetRaid has checked the request, so a row here also means that a first
  // stage code was there to read below.
  if (!director || !record || !_RaidDB || !_BossPos) return;
  engine::GameObject* object = SimpleScript::MakeObjectWithParent(RaidMonster::kPrefix + _RaidDB->_PrefabName,
                                                                  &_BossPos->GetGameObject());
  RaidMonster* boss = object ? object->GetComponent<RaidMonster>() : nullptr;
  if (!boss) return;
  director->_MonsterList.emplace_back(&object->GetTransform());
  boss->SetRaidMonsterData(MainSceneMgr::_StageData->_StageCodeList.front(), record->_RaidData._Lv);
  if (boss->_BodyAnimator) boss->_BodyAnimator->Play("Attack_1");
  if (ShakeCamera* camera = ShakeCamera::_myShakeCam.Get()) camera->StartShakeWithTime(4.0f, 1.0f);
  // Comes after SetRaidMonsterData so that the saved value stands. A positive value continues an
  // earlier fight; 0, or the -1 written by RaidMenuUI::ConfirmResetLv, leaves the boss with the
  // hit points its level gave it.
  if (record->_RaidData._SaveBossHP > 0 && boss->_CharData)
    boss->_CharData->_HP = record->_RaidData._SaveBossHP;
  boss->SetTopViewAngle();
  director->_BossChar = &object->GetTransform();
  if (engine::GameObject* effect =
          SimpleScript::MakeObjectWithParent(kBossSpawnEffect, object->GetTransform().Position()))
    engine::RenderLayers::SetLayerRecursively(*effect, 0);
  SimpleScript::MakeObjectWithParent(kWhiteEffect, MyUtil::GetMainUI());
  SimpleScript::MakeObjectWithParent(kZipJungEffect, MyUtil::GetMainUI());
  Sound("Lightning");
}

// Has to run before MakeBoss asks for these paths. The spawn effect and ZipJung_02 are objects
// with just an AutoDestroy, which removes them after one second.
void RaidMaker::RegisterTemplates() {
  engine::Resources::Register(kBossSpawnEffect, [] {
    engine::GameObject& root = engine::GameObject::Create("Char_Spawn_Effect_02");
    root.AddComponent<AutoDestroy>().DestroyTime = 1.0f;
    return &root;
  });
  engine::Resources::Register(kWhiteEffect,
                              [] { return &TemplateParts::WhiteFlash("WhiteEffect_04", 90, 1.0f, 0.6f); });
  engine::Resources::Register(kZipJungEffect, [] {
    engine::GameObject& root = engine::GameObject::Create("ZipJung_02");
    root.AddComponent<AutoDestroy>().DestroyTime = 1.0f;
    return &root;
  });
}

}  // namespace qv
