/*
 * Turns the current stage's wave into living monsters on the map. MakeMonster reads the stage row
 * and starts one of two routines by play mode: the listed wave for adventure and delivery, random
 * draws from it for the dungeon. Both draw distinct spawn points, create monsters through Spawn,
 * give them code, level and rank, append them to the director's _MonsterList and then have the HUD
 * recount. Awake has to run first, since the points come from the list it fills.
 */
#include "battle/MonsterMaker.h"

#include <numeric>

#include "battle/MainSceneMgr.h"
#include "battle/MainUIMgr.h"
#include "battle/Monster.h"
#include "core/CustomData.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/random/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routine/Routine.h"
#include "shops/CharData.h"
#include "stages/StageData.h"
#include "stages/StageReaders.h"
#include "tables/Config_Db.h"
#include "tables/Delivery_Db.h"
#include "tables/Dungeon_DB.h"
#include "tables/Monster_Db.h"
#include "tables/Stage_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

constexpr const char* kBossSuffix = "_BOSS";
constexpr const char* kDungeonBossName = "BOSS";
constexpr float kScatter = 0.5f;

// Fetched anew at each use, since the routines outlast a frame; on null the callers skip their HUD
// step.
MainUIMgr* Hud() { return MainUIMgr::Singleton.Get(); }

void Log(const char* key) {
  if (MainUIMgr* hud = Hud()) hud->ShowLog(MyLogType::System, MyUtil::GetLocalizeTextWithKey(key));
}

}  // namespace

void MonsterMaker::Awake() {
  engine::Transform& self = GetTransform();
  for (int i = 0; i < self.ChildCount(); ++i) _PositionList.emplace_back(self.GetChild(i));
  engine::Transform* map = self.Parent();
  // A list under this object's own parent wins over a scene-wide search by name. With neither
  // found, _MobList stays null and ShowMonster leaves the monsters' parent as it is.
  if (engine::Transform* list = map ? map->Find(kMobListName) : nullptr) {
    _MobList = list;
  } else if (engine::GameObject* found = engine::GameObject::Find(kMobListName)) {
    _MobList = &found->GetTransform();
  }
}

std::vector<std::int32_t> MonsterMaker::DrawDistinct(int count, int total, const char* who) {
  // The cap comes before the empty check, so a map without points also ends in an empty result: 5
  // wanted of 3 gives 3, 5 wanted of 0 gives none.
  if (count > total) {
    engine::Log::Warning(std::string(who) + ": " + std::to_string(count) + " wanted of " +
                         std::to_string(total) + " points; placing " + std::to_string(total));
    count = total;
  }
  if (count <= 0) return {};
  std::vector<std::int32_t> indices(static_cast<std::size_t>(total));
  std::iota(indices.begin(), indices.end(), 0);
  // The first `count` places of a Fisher-Yates shuffle: an ordered draw without repeats.
  for (int i = 0; i < count; ++i) {
    // The pick must stay below total, since it indexes the list, and may equal i, which leaves
    // that place alone. With total 4 and picks 2 then 3, 0 1 2 3 becomes 2 1 0 3, then 2 3 0 1,
    // and a count of 2 returns 2 and 3.
    const int pick = engine::Random::Range(i, total);
    std::swap(indices[static_cast<std::size_t>(i)], indices[static_cast<std::size_t>(pick)]);
  }
  indices.resize(static_cast<std::size_t>(count));
  return indices;
}

std::vector<std::int32_t> MonsterMaker::GetRandomPosition(int count) const {
  return DrawDistinct(count, static_cast<int>(_PositionList.size()), kObjectName);
}

void MonsterMaker::SetRandomPosition(engine::Transform& Obj) {
  const engine::Vector3 p = Obj.Position();
  // Moves the object up to half a unit along x and z from where it stands; the height becomes 0
  // whatever the spawn point's was.
  Obj.SetPosition({p.x + engine::Random::Range(-kScatter, kScatter), 0.0f,
                   p.z + engine::Random::Range(-kScatter, kScatter)});
}

void MonsterMaker::Enlarge(std::vector<std::string>& MobList, int count) const {
  if (MobList.empty()) return;
  const MainSceneMgr* director = MainSceneMgr::Singleton();
  // Taken as a copy, because the growing list may reallocate and the erase below removes the
  // original.
  const std::string boss = MobList.back();
  // Repeats entries from the front; the index may run into entries just added, so a count above
  // the list's size keeps cycling. A, B, C with count 2 becomes A, B, C, A, B.
  for (int i = 0; i < count; ++i) MobList.push_back(MobList[static_cast<std::size_t>(i)]);
  if (director && director->_StageType == "Boss") {
    // ShowMonster takes the last entry of a boss map as the boss, so the boss code goes back to
    // the end and its repeats vanish: A, B, C, A, B becomes A, B, A, B, C.
    std::erase(MobList, boss);
    MobList.push_back(boss);
  }
}

void MonsterMaker::SetDeliveryModeMobCount(std::vector<std::string>& MobList) const {
  const MainSceneMgr* director = MainSceneMgr::Singleton();
  const Delivery_DbRow* row = director ? director->GetDeliveryDB() : nullptr;
  if (row) Enlarge(MobList, row->_IncMonsterCount);
}

void MonsterMaker::SetHellModeMobList(std::vector<std::string>& MobList) const { Enlarge(MobList, 2); }

void MonsterMaker::MakeMonster() {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  StageData* request = MainSceneMgr::_StageData.get();
  if (!director || !request) return;
  // A negative index turns into a huge unsigned value here, so the single range check below
  // refuses it as well.
  const auto index = static_cast<std::size_t>(request->_CurrentIndex);
  if (index >= request->_StageCodeList.size()) return;
  const Stage_DbRow* row = TableRegistry::_Stage_DB->GetRow(request->_StageCodeList[index]);
  if (!row) {
    engine::Log::Error("MonsterMaker: no stage row for " + request->_StageCodeList[index]);
    return;
  }
  std::vector<std::string> wave;
  for (const std::string& entry : director->_Wave == 1 ? row->_Wave1_Mob_List : row->_Wave2_Mob_List)
    wave.emplace_back(MyUtil::GetMobCodeOfWaveEntry(entry));
  switch (request->_StageMode) {
    case StageMode::Adventure: StartRoutine("ShowMonster", ShowMonster({wave, row->_Mob_Lv})); break;
    case StageMode::Delivery: {
      const Delivery_DbRow* delivery = director->GetDeliveryDB();
      std::shared_ptr<CharData> character = MyUtil::GetCurrentCharData();
      if (!delivery) {
        engine::Log::Error("MonsterMaker: no delivery row for the mission");
        return;
      }
      std::vector<std::string> copy = wave;
      SetDeliveryModeMobCount(copy);
      const int level =
          StageReaders::GetDeliveryMonsterLevel(row->_Mob_Lv, *delivery, character ? character->_Level : 0);
      StartRoutine("ShowMonster", ShowMonster({std::move(copy), level}));
      break;
    }
    case StageMode::Dungeon: StartRoutine("ShowRandomDungeonMonster", ShowRandomDungeonMonster(wave)); break;
    default: break;
  }
}

Monster* MonsterMaker::Spawn(const std::string& code, engine::Vector3 at) {
  const Monster_DbRow* row = TableRegistry::_Monster_DB->GetRow(code);
  if (!row) {
    engine::Log::Error("MonsterMaker: " + code + " has no monster row; skipped");
    return nullptr;
  }
  const std::string path = std::string(Monster::kMobPrefix) + row->_PrefabName;
  if (!engine::Resources::Exists(path)) {
    engine::Log::Error("MonsterMaker: no template " + path + " for " + code + "; skipped");
    return nullptr;
  }
  engine::GameObject* object = SimpleScript::MakeObjectWithParent(path, at);
  Monster* monster = object ? object->GetComponent<Monster>() : nullptr;
  if (!monster) {
    engine::Log::Error("MonsterMaker: " + path + " holds no monster; skipped");
    // An instance without a Monster component is removed again, or it would stay on the map
    // outside _MonsterList.
    if (object) engine::Destroy(object);
    return nullptr;
  }
  object->SetName(code);
  return monster;
}

engine::Routine MonsterMaker::ShowMonster(MyMobData Data) {
  co_await engine::NextFrame();
  MainSceneMgr* director = MainSceneMgr::Singleton();
  if (!director) co_return;
  // May be shorter than the code list when the map has too few points; the loop below follows the
  // positions, so both indices stay in range.
  const std::vector<std::int32_t> positions = GetRandomPosition(static_cast<int>(Data.MobCodeList.size()));
  const bool bossMap = director->_StageType == "Boss";
  const bool delivery =
      MainSceneMgr::_StageData && MainSceneMgr::_StageData->_StageMode == StageMode::Delivery;
  // A code set in CustomData replaces the wave: the loop places one monster of that code at level
  // 1 and stops.
  const bool developer = !CustomData::_MobDBCode.empty();
  bool booked = false;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    std::string code = developer ? CustomData::_MobDBCode : Data.MobCodeList[i];
    const int level = developer ? 1 : Data.MobLv;
    engine::Transform* point = _PositionList[static_cast<std::size_t>(positions[i])].Get();
    if (!point) continue;
    Monster* monster = Spawn(code, point->Position());
    if (!monster) continue;
    engine::Transform& t = monster->GetTransform();
    SetRandomPosition(t);
    monster->ShowBodyEffectWithGameObject(kSpawnEffect, true);
    monster->SetTopViewAngle();
    if (bossMap && i + 1 == Data.MobCodeList.size()) {
      t.SetLocalScale({kBossScale, kBossScale, kBossScale});
      monster->GetGameObject().SetName(code + kBossSuffix);
      director->_BossChar = &t;
      Log("Log_Text_04");
      monster->SetMobCode(level, code, MyCharType::Boss);
      monster->ShowInfoUI("Boss");
      if (!delivery) {
        director->StartRoutine("BossOnCam", director->BossOnCam());
        if (MainUIMgr* hud = Hud()) hud->StartRoutine("ShowWarningUI", hud->ShowWarningUI());
      }
    } else {
      monster->SetMobCode(level, code, MyCharType::Monster);
      monster->ShowInfoUI("Monster");
    }
    if (const Monster_DbRow* row = monster->_MonsterDb) {
      // The book goes by template name, so codes that share a template count as one find. The flag
      // defers saving to a single SaveUserData after the loop, however many finds there were.
      if (MyUtil::AddMonsterCodeInBook(row->_PrefabName)) {
        booked = true;
        if (MainUIMgr* hud = Hud()) {
          const std::string name = MyUtil::GetLocalizeTextWithKey("Monster/" + row->_PrefabName);
          hud->ShowLog(MyLogType::System, MyUtil::GetLocalizeTextWithKey("FindMob_01", name));
        }
      }
    }
    monster->SetRandomBodyAngle();
    director->_MonsterList.emplace_back(&t);
    if (_MobList) t.SetParent(_MobList.Get());
    if (developer) break;
  }
  if (booked && UserMgr::Singleton) UserMgr::Singleton->SaveUserData();
  if (MainUIMgr* hud = Hud()) hud->ReloadMonsterCount();
}

engine::Routine MonsterMaker::ShowRandomDungeonMonster(std::vector<std::string> MobList) {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  if (!director || !MainSceneMgr::_StageData) co_return;
  const int floor = MainSceneMgr::_StageData->_Floor;
  const std::string rowCode = MyUtil::GetDungeonDBCode(floor);
  const Dungeon_DBRow* row = TableRegistry::_Dungeon_DB->GetRow(rowCode);
  if (!row) {
    engine::Log::Error("MonsterMaker: no tower row " + rowCode + " for floor " + std::to_string(floor));
    co_return;
  }
  const std::vector<std::int32_t> positions =
      GetRandomPosition(SimpleScript::RangeConvertToInt(row->_Monster_Count));
  co_await engine::NextFrame();
  // Fetched again, because the pointer from before the wait may no longer be valid. The empty list
  // is refused here too, as the random index below needs at least one entry.
  director = MainSceneMgr::Singleton();
  if (!director || MobList.empty()) co_return;
  const Config_DbRow* config = MyUtil::GetConfigDB();
  // The fallback of 10 also keeps a configured zero out of the division. With 10, floor 25 gives q
  // 2 and monsters of level 3; floor 30 gives q 3, monsters of level 4 and a boss of level 5.
  const int interval = config && config->_BossDungeonFloor > 0 ? config->_BossDungeonFloor : 10;
  const int q = floor / interval;
  const bool bossFloor = floor % interval == 0;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const std::string& code =
        MobList[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(MobList.size())))];
    engine::Transform* point = _PositionList[static_cast<std::size_t>(positions[i])].Get();
    if (!point) continue;
    Monster* monster = Spawn(code, point->Position());
    if (!monster) continue;
    engine::Transform& t = monster->GetTransform();
    monster->ShowBodyEffectWithGameObject(kSpawnEffect, true);
    monster->SetTopViewAngle();
    if (bossFloor && i + 1 == positions.size()) {
      t.SetLocalScale({kBossScale, kBossScale, kBossScale});
      monster->GetGameObject().SetName(kDungeonBossName);
      director->_BossChar = &t;
      director->StartRoutine("BossOnCam", director->BossOnCam());
      Log("Log_Text_04");
      if (MainUIMgr* hud = Hud()) hud->StartRoutine("ShowWarningUI", hud->ShowWarningUI());
      monster->SetMobCode(q + 2, code, MyCharType::Boss);
      // Raised after SetMobCode, with current and maximum HP kept equal: 1000 becomes 2500, a
      // fraction is dropped. The product is taken in double, which holds 32-bit integers exactly,
      // unlike float.
      if (monster->_CharData) {
        CharData& data = *monster->_CharData;
        data._HP = static_cast<std::int32_t>(static_cast<double>(data._HP) * kDungeonBossHpFactor);
        data._PassiveData._MaxHP = data._HP;
      }
      monster->ShowInfoUI("Boss");
    } else {
      monster->SetMobCode(q + 1, code, MyCharType::Monster);
      monster->ShowInfoUI("Monster");
    }
    director->_MonsterList.emplace_back(&t);
  }
  if (MainUIMgr* hud = Hud()) hud->ReloadMonsterCount();
}

void MonsterMaker::RegisterTemplates() {
  engine::Resources::Register(kSpawnEffect, [] {
    engine::GameObject& effect = engine::GameObject::Create("Monster_Spawn_Effect_01");
    effect.AddComponent<engine::ParticleSystem>();
    // The delayed Destroy schedules the removal, so the effect is still alive when it is returned
    // and goes away by itself after a second.
    engine::Destroy(&effect, 1.0f);
    return &effect;
  });
}

}  // namespace qv
