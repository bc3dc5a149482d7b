/*
 * Runs one battle map from load to exit. Start reads the static stage request, picks a branch by
 * stage mode, and builds the map, its monsters, portals, player and pet from table rows and
 * prefabs. From then on, named coroutines drive play: clocks count, an emptied monster list or a
 * dead boss leads to a clear, and camera sequences end in an opened door, a countdown or a result
 * screen. The request and running totals are static and outlive the scene object, while the unit
 * lists, clear flags and portals belong to one map. Most steps tolerate absent objects by
 * returning early, so a step run too soon does nothing instead of failing loudly.
 */
#include "battle/MainSceneMgr.h"

#include <algorithm>
#include <set>

#include "battle/AI.h"
#include "battle/Hero.h"
#include "battle/HeroMaker.h"
#include "battle/HudLayout.h"
#include "battle/MainUIMgr.h"
#include "battle/MapBuilder.h"
#include "battle/Monster.h"
#include "battle/MonsterMaker.h"
#include "battle/MyController.h"
#include "battle/MyLogType.h"
#include "battle/Pet.h"
#include "battle/Player.h"
#include "battle/UnitParts.h"
#include "combat/AutoTargetPosition.h"
#include "combat/Gimmick.h"
#include "combat/ShakeCamera.h"
#include "core/AutoDestroy.h"
#include "core/AutoHide.h"
#include "core/ConfigScript.h"
#include "core/CustomData.h"
#include "core/FIFO.h"
#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/QVUserData.h"
#include "core/ScreenCheck.h"
#include "core/SetWorldPostionToUIScreenScript.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/pool/ObjectPool.h"
#include "engine/random/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/MapSymbol.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/StaticReset.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UiRoot.h"
#include "items/ItemData.h"
#include "online/MyLeagueMode.h"
#include "shops/CharData.h"
#include "stages/Potal.h"
#include "stages/StageData.h"
#include "stages/UseItemMgr.h"
#include "tables/Config_Db.h"
#include "tables/Delivery_Db.h"
#include "tables/League_Db.h"
#include "tables/Stage_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

// Statics survive a scene change, which is how the request, the play time and the auto-play choice
// reach the next map. OnDestroy drops just the two events and Instance.
engine::Event<> MainSceneMgr::MyDestroyObject;
engine::Event<> MainSceneMgr::MyDestroyBullet;
std::shared_ptr<StageData> MainSceneMgr::_StageData;
float MainSceneMgr::_GameSpeed = 0.0f;
bool MainSceneMgr::_OnGameSpeedUp = false;
bool MainSceneMgr::_OnAutoPlay = false;
std::int64_t MainSceneMgr::_PlayTime = 0;
std::int32_t MainSceneMgr::_GetCoin = 0;
std::vector<std::shared_ptr<ItemData>> MainSceneMgr::_GetItemList;
engine::Ref<MainSceneMgr> MainSceneMgr::Instance;
std::int32_t MainSceneMgr::_LoopAdventure = -1;
std::int32_t MainSceneMgr::_LoopDungeonIndex = -1;

namespace {

// Puts each static above back to its initial value. The two lists must be kept in step: a static
// added above but not here would carry its old value past a reset.
const bool kResetRegistered = engine::StaticReset::Register([] {
  MainSceneMgr::MyDestroyObject.Clear();
  MainSceneMgr::MyDestroyBullet.Clear();
  MainSceneMgr::_StageData.reset();
  MainSceneMgr::_GameSpeed = 0.0f;
  MainSceneMgr::_OnGameSpeedUp = false;
  MainSceneMgr::_OnAutoPlay = false;
  MainSceneMgr::_PlayTime = 0;
  MainSceneMgr::_GetCoin = 0;
  MainSceneMgr::_GetItemList.clear();
  MainSceneMgr::Instance.Reset();
  MainSceneMgr::_LoopAdventure = -1;
  MainSceneMgr::_LoopDungeonIndex = -1;
});

constexpr const char* kMyCharPrefix = "Character/MyChar/";
constexpr const char* kEventChar = "Character/MyChar/Char_01_0";
// Its manager places the character and the farm's labels.
constexpr const char* kMyFarmMap = "Map/MyFarm_01";
// Distance between the child indexes of the spawn spots that MakeGashiGimmick may use: 0, 3, 6 and
// so on.
constexpr int kGashiUsableStep = 3;
constexpr const char* kDeliveryEffect = "Effect/MainScene/Delivery_Effect_01";
// Shared by the flight in ShowDeliveryEffect and the lifetime in RegisterScene, which adds 0.1 s
// so the object is not destroyed before it arrives.
constexpr float kDeliveryEffectSeconds = 0.5f;

// Null covers both an absent object and an object without a pool component, so users of _Pool have
// to test it before spawning.
engine::ObjectPool* PoolNamed(const char* name) {
  engine::GameObject* object = engine::GameObject::Find(name);
  return object ? object->GetComponent<engine::ObjectPool>() : nullptr;
}

// Ignores a null root and an absent child, so callers can pass portals that were not found without
// testing them first.
void Show(engine::Transform* root, const char* path, bool shown) {
  if (!root) return;
  if (engine::Transform* child = root->Find(path)) child->GetGameObject().SetActive(shown);
}

// Points into the user manager's own data, so the result is null without a manager and must not be
// kept longer than the manager lives.
QVUserData* Record() { return UserMgr::Singleton ? &UserMgr::Singleton->_QVUserData : nullptr; }

// The scene as the game ships it.
void BuildMainScene(engine::Scene&) {
  UnitParts::SetBattleLayers();
  // The rig is what follows the player. The camera hangs below it, 12 units up and pitched 90
  // degrees to look straight down, so following moves the view without changing the camera's own
  // offset.
  engine::GameObject& rig = engine::GameObject::Create("PlayerCam");
  rig.AddComponent<engine::FollowCamera>();
  engine::GameObject& cam = engine::GameObject::Create("Main Camera", &rig);
  cam.SetTag(engine::Camera::kMainCameraTag);
  cam.AddComponent<engine::Camera>();
  cam.GetTransform().SetLocalPosition({0.0f, 12.0f, 0.0f});
  cam.GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  cam.AddComponent<ShakeCamera>();

  engine::GameObject& ui = engine::UiRoot::Create("UI Root").GetGameObject();
  engine::GameObject& mainUI = engine::GameObject::Create("MainUI", &ui);
  engine::GameObject& effectUI = engine::GameObject::Create("EffectUI", &ui);
  effectUI.SetTag("EffectUI");
  engine::GameObject& world = engine::GameObject::Create("WorldUI");
  engine::GameObject::Create(MainSceneMgr::kPoolName)
      .AddComponent<engine::ObjectPool>()
      .SetPoolName(MainSceneMgr::kPoolName);
  engine::GameObject::Create(MainSceneMgr::kUIPoolName, &ui)
      .AddComponent<engine::ObjectPool>()
      .SetPoolName(MainSceneMgr::kUIPoolName);

  MainUIMgr::Build(ui, mainUI, effectUI, world);

  // Created last, because Awake looks up both pools and EffectUI by name and they have to exist by
  // then.
  engine::GameObject::Create("MainSceneMgr").AddComponent<MainSceneMgr>();
}

}  // namespace

// Answers from Instance when it is set and otherwise searches the active scene, so a caller that
// comes before Awake still gets the director. The search result is cached; null means the scene
// has none.
MainSceneMgr* MainSceneMgr::Singleton() {
  (void)kResetRegistered;
  if (MainSceneMgr* cached = Instance.Get()) return cached;
  for (engine::GameObject* root : engine::SceneManager::GetActiveScene().RootObjects()) {
    if (!root || root->IsDestroyed()) continue;
    if (auto* found = root->GetComponentInChildren<MainSceneMgr>(true)) {
      Instance = found;
      return found;
    }
  }
  return nullptr;
}

void MainSceneMgr::Awake() {
  Instance = this;
  _LeagueHpPotionList = HudLayout::Content()._LeagueHpPotionList;
  // Found by object: the pools may wake after the director.
  _Pool = PoolNamed(kPoolName);
  _UIPool = PoolNamed(kUIPoolName);
  // Lays a fade-in over the new map. If EffectUI, the prefab or its component is absent, the map
  // starts without the fade.
  if (engine::GameObject* effectUI = engine::GameObject::Find("UI Root/EffectUI")) {
    if (engine::GameObject* fade = SimpleScript::MakeObjectWithParent(FIFO::kPath, effectUI)) {
      if (auto* fifo = fade->GetComponent<FIFO>()) {
        fifo->_Type = FIFOType::FadeIn;
        fifo->SetScreenTouch();
      }
    }
  }
}

void MainSceneMgr::OnDestroy() {
  // No subscriber of this map may be called on the next one.
  MyDestroyObject.Clear();
  MyDestroyBullet.Clear();
  // Instance may already point to a newer director that woke before this one was destroyed;
  // clearing it without the test would lose that one.
  if (Instance.Get() == this) Instance.Reset();
}

// Logs the reason, resets the stage data and asks for another scene, but then returns to the
// caller. Callers must therefore leave at once, or they would go on building a map that is being
// given up.
void MainSceneMgr::Abort(const std::string& why, const char* scene) {
  engine::Log::Error("MainSceneMgr: " + why + "; back to " + scene);
  MyUtil::ResetMainSceneData();
  engine::SceneManager::LoadScene(scene);
}

void MainSceneMgr::Start() {
  _GameSpeed = engine::Time::timeScale;
  StageData* request = _StageData.get();
  if (!request) {
    Abort("no stage request");
    return;
  }
  const StageMode mode = request->_StageMode;
  // An event not yet in the player's record replaces the normal start: its own prefab serves as
  // the map, no stage row is read, no monsters are made and neither clock is started. The branch
  // returns before the mode switch for that reason.
  if (CheckEventCode()) {
    if (engine::Camera* camera = engine::Camera::Main()) {
      engine::Vector3 p = camera->GetTransform().LocalPosition();
      // Keeps x and z and lowers the camera from the 12 units set by BuildMainScene to 0.5 for the
      // event scene.
      camera->GetTransform().SetLocalPosition({p.x, 0.5f, p.z});
    }
    MakeEventCut();
    // Has to follow MakeEventCut, which finds the portal root, and come before MakePlayer, which
    // places the character at the start portal.
    SetStartEventPotal();
    Show(_StartPotal.Get(), "Off/Normal_Door", true);
    MakePlayer();
    MakePet();
    if (MainUIMgr::Singleton) {
      MainUIMgr::Singleton->ShowLetterBox();
      MainUIMgr::Singleton->SetAutoPlayMode(false);
    }
    PlayMusicByMode();
    return;
  }
  switch (mode) {
    case StageMode::Raid:
      // Raid uses a fixed map and so skips CommonStartChecked; it has to start both clocks itself,
      // with its own time limit.
      StartRoutine("PlayTimeCheck", PlayTimeCheck());
      _Map = SimpleScript::MakeObjectWithParent("Map/Raid_01");
      if (_Map) SetBGMaterial(*_Map);
      if (MainUIMgr::Singleton) MainUIMgr::Singleton->SetRaidUI();
      if (UserMgr::Singleton) UserMgr::Singleton->SaveUserData();
      StartRoutine("SetLateTime", SetLateTime(kRaidSeconds));
      if (MainUIMgr::Singleton) MainUIMgr::Singleton->ShowStageName("");
      break;
    case StageMode::League: {
      QVUserData* record = Record();
      const League_DbRow* row =
          record ? TableRegistry::_League_DB->GetRow("League_Lv" + std::to_string(record->_MyLeagueData._Lv))
                 : nullptr;
      // Entry 1 of the experience list is booked below, so at least two are required. The test
      // stands before the map is made and the record is touched, so an aborted start leaves the
      // player's league data as it was.
      if (!row || row->_GetExp.size() < 2) {
        Abort(row ? "the league row has no second experience entry" : "no league row for the record's level");
        return;
      }
      _Map = SimpleScript::MakeObjectWithParent("Map/LeagueBattle_01");
      if (MainUIMgr::Singleton) MainUIMgr::Singleton->SetPvpUI();
      // A loss is booked up front; the result screen settles it.
      record->_MyLeagueData._Exp += row->_GetExp[1];
      record->_MyLeagueData._LoseCount += 1;
      if (_Map) SetBGMaterial(*_Map);
      // Saved right after booking, so quitting in the middle of the fight keeps the loss. The
      // manager is known to exist here because the record was taken from it.
      UserMgr::Singleton->SaveUserData();
      break;
    }
    case StageMode::Dungeon: {
      if (!CommonStartChecked()) return;
      QVUserData* record = Record();
      // MakePlayerDungeonMode takes the first roster entry whose hit points are not zero. Checking
      // here that there is one avoids building a floor that nobody can enter.
      bool anyAlive = false;
      if (record)
        for (const auto& c : record->_CharList) anyAlive = anyAlive || (c && c->_HP != 0);
      if (!anyAlive) {
        Abort("no character of the roster has hit points", "DungeonLobbyScene");
        return;
      }
      // No stage bullets on a tower floor.
      _BulletTime = "-1";
      _HomingBulletTime = "-1";
      _MaxHomingBulletCount = 0;
      // Same order as StandardBuild, but with the tower's own way of choosing the character and
      // without weather or a bullet damage value.
      MakeMap();
      MakeMonster();
      SetStartFinishPotal();
      SetDoorSprite();
      ShowStageName();
      MakePlayerDungeonMode(false);
      if (MainUIMgr::Singleton) {
        MainUIMgr::Singleton->SetAutoPlayMode(true);
        for (const auto& hidden : MainUIMgr::Singleton->_HideUIInDungeon)
          if (hidden) hidden->SetActive(false);
      }
      MakePet();
      break;
    }
    case StageMode::Delivery:
      if (!CommonStartChecked()) return;
      // Tested before anything is built, so SetDeliveryMode can count on finding the same row
      // afterwards.
      if (!GetDeliveryDB()) {
        Abort("no delivery row for the mission's level");
        return;
      }
      StandardBuild();
      // Depends on StandardBuild: the stage type comes from SetStageBullet and the hero spots come
      // from MakeMap.
      MakeHero();
      // Must come after StandardBuild, because it replaces the bullet timings that SetStageBullet
      // copied from the stage row with those of the delivery level.
      SetDeliveryMode();
      StartGimmick();
      RestoreAutoPlay();
      if (CustomData::_AutoStageClearMode) StartRoutine("AutoClearMode", AutoClearMode());
      break;
    case StageMode::MyFarm:
      _Map = SimpleScript::MakeObjectWithParent(kMyFarmMap);
      if (MainUIMgr::Singleton) MainUIMgr::Singleton->SetMyFarmUI();
      break;
    case StageMode::Adventure:
      if (!CommonStartChecked()) return;
      StandardBuild();
      RestoreAutoPlay();
      // The stage is judged by the code of its first map, whichever map of the run is being built,
      // so later maps ask the same question as the first.
      if (!request->_StageCodeList.empty() && MyUtil::CheckNewStage(request->_StageCodeList.front())) {
        StartGimmick();
        // Comes after RestoreAutoPlay so that it has the last word: a new stage starts under
        // manual control even if auto-play was on before.
        if (MainUIMgr::Singleton) MainUIMgr::Singleton->SetAutoPlayMode(false);
      }
      if (CustomData::_AutoStageClearMode) StartRoutine("AutoClearMode", AutoClearMode());
      break;
    default: break;
  }
  PlayMusicByMode();
}

// Shared entry check for the modes that play maps from a stage list. On true, _StageDB is set and
// both clocks run; on false, Abort has already asked for another scene and the caller has to
// return.
bool MainSceneMgr::CommonStartChecked() {
  StageData& request = *_StageData;
  // With three maps the valid indexes are 0 to 2. An empty list fails for index 0 too, so the
  // lookups below are in range.
  if (request._CurrentIndex < 0 || request._CurrentIndex >= static_cast<int>(request._StageCodeList.size())) {
    Abort("map index " + std::to_string(request._CurrentIndex) + " is outside the request's " +
          std::to_string(request._StageCodeList.size()) + " maps");
    return false;
  }
  _StageDB = TableRegistry::_Stage_DB->GetRow(
      request._StageCodeList[static_cast<std::size_t>(request._CurrentIndex)]);
  if (!_StageDB) {
    Abort("no stage row for " + request._StageCodeList[static_cast<std::size_t>(request._CurrentIndex)]);
    return false;
  }
  if (_OnGameSpeedUp && MainUIMgr::Singleton) MainUIMgr::Singleton->SetGameSpeed("1");
  // The clocks start after both checks, so an aborted start leaves none running.
  StartRoutine("PlayTimeCheck", PlayTimeCheck());
  StartRoutine("SetLateTime", SetLateTime(kStageSeconds));
  return true;
}

// The order carries the data: SetStageBullet sets the stage type, MakeMap finds the monster maker
// and the portals, and SetStartFinishPotal decides which door the player appears at. Weather, pet
// and bullet damage come after MakePlayer because they read _MyChar, and without it they would be
// skipped.
void MainSceneMgr::StandardBuild() {
  SetStageBullet();
  MakeMap();
  MakeMonster();
  SetStartFinishPotal();
  SetDoorSprite();
  ShowStageName();
  MakePlayer();
  SetWeather();
  MakePet();
  SetBulletDamage();
}

// Switches auto-play off first and then on again if the static flag asks for it, so the new HUD
// ends in a definite state. The flag is read after the first call.
void MainSceneMgr::RestoreAutoPlay() {
  if (!MainUIMgr::Singleton) return;
  MainUIMgr::Singleton->SetAutoPlayMode(false);
  if (_OnAutoPlay) MainUIMgr::Singleton->SetAutoPlayMode(true);
}

// Chooses between boss and normal music by _StageType, so for stage maps it has to run after
// SetStageBullet. A mode without a case, such as the farm, starts no music here.
void MainSceneMgr::PlayMusicByMode() {
  if (!MyAudioMgr::instance || !_StageData) return;
  const char* music = nullptr;
  switch (_StageData->_StageMode) {
    case StageMode::Adventure:
    case StageMode::Delivery: music = _StageType == "Boss" ? "Boss_01" : "Theme_01"; break;
    case StageMode::Dungeon: music = "Tower_01"; break;
    case StageMode::League:
    case StageMode::Raid: music = "Boss_01"; break;
    default: break;
  }
  if (music) MyAudioMgr::instance->PlayMusic(music);
}

// Resolved anew on each call, so it follows a change of character in the tower. Callers must
// expect null, since the character may not be built yet or may be gone.
Player* MainSceneMgr::GetMyCharPlayer() const {
  engine::Transform* mine = _MyChar.Get();
  return mine ? mine->GetGameObject().GetComponent<Player>() : nullptr;
}

// True as long as the adventure's event code is absent from the record. Start and MakePlayer both
// ask, so the code must not be booked between the two, or the event scene would get the ordinary
// character.
bool MainSceneMgr::CheckEventCode() const {
  if (!_StageData || _StageData->_StageMode != StageMode::Adventure || _StageData->_EventCode.empty())
    return false;
  QVUserData* record = Record();
  return record && !SimpleScript::FindList(record->_EventCodeList, _StageData->_EventCode);
}

// An empty result means the current map is the last one. With three maps, index 1 gives entry 2
// and index 2 gives an empty string; ClearCam uses this to choose between opening the door and
// ending the run.
std::string MainSceneMgr::GetNextMapCode() const {
  if (!_StageData) return {};
  const std::size_t next = static_cast<std::size_t>(_StageData->_CurrentIndex) + 1;
  return next < _StageData->_StageCodeList.size() ? _StageData->_StageCodeList[next] : std::string();
}

// Takes the portal root and the two spawn makers from the map by child name. A map without one of
// them leaves that reference unset, and the step that needs it does nothing.
void MainSceneMgr::MakeMap() {
  if (!_StageDB) return;
  _Map = SimpleScript::MakeObjectWithParent("Map/" + _StageDB->_Map);
  engine::GameObject* map = _Map.Get();
  if (!map) return;
  engine::Transform& t = map->GetTransform();
  if (engine::Transform* p = t.Find("Potal")) _Potal = &p->GetGameObject();
  if (engine::Transform* m = t.Find("MonsterMaker")) _MonsterMaker = &m->GetGameObject();
  if (engine::Transform* h = t.Find("HeroMaker")) _HeroMaker = &h->GetGameObject();
  SetBGMaterial(*map);
  const StageData& request = *_StageData;
  // On a replayed adventure stage the map's bullet maker is hidden; on a new stage, and in other
  // modes, it stays as the prefab has it.
  if (request._StageMode == StageMode::Adventure && !request._StageCodeList.empty() &&
      !MyUtil::CheckNewStage(request._StageCodeList.front()))
    Show(&t, "Bullet_Maker", false);
}

void MainSceneMgr::MakeMonster() {
  engine::GameObject* maker = _MonsterMaker.Get();
  if (auto* spawner = maker ? maker->GetComponent<MonsterMaker>() : nullptr) spawner->MakeMonster();
}

// Restarted by name, so a second request begins the dip again instead of letting two routines
// write different values to the same materials.
void MainSceneMgr::SetBGDark() { RestartRoutine("BGDark", BGDark()); }

engine::Routine MainSceneMgr::BGDark() {
  // Tenths as whole steps, so the way down and up meet 0.2 and 1 exactly.
  const auto set = [this](int tenths) {
    for (const auto& material : _BGSpriteMat)
      if (material) material->SetFloat("_DarkValue", static_cast<float>(tenths) / 10.0f);
  };
  // Nine steps go down from 1.0 to 0.2 and eight come back from 0.3 to 1.0. There is one step per
  // frame, so the duration in seconds depends on the frame rate.
  for (int tenths = 10; tenths >= 2; --tenths) {
    set(tenths);
    co_await engine::NextFrame();
  }
  for (int tenths = 3; tenths <= 10; ++tenths) {
    set(tenths);
    // Nothing follows the last step, so the routine ends without waiting another frame.
    if (tenths < 10) co_await engine::NextFrame();
  }
}

// Collects the material instance of each background sprite for BGDark. It appends without
// clearing, so it should run once per map.
void MainSceneMgr::SetBGMaterial(engine::GameObject& map) {
  engine::Transform* bg = map.GetTransform().Find("BG");
  if (!bg) return;
  for (engine::SpriteRenderer* sprite : bg->GetGameObject().GetComponentsInChildren<engine::SpriteRenderer>())
    _BGSpriteMat.push_back(sprite->GetMaterialInstance());
}

// Removes the lock picture from both doors and returns them as A and B. Either may be null, and
// the callers store that as it is.
std::pair<engine::Transform*, engine::Transform*> MainSceneMgr::OpenPortals() {
  engine::GameObject* potal = _Potal.Get();
  if (!potal) return {nullptr, nullptr};
  engine::Transform* a = potal->GetTransform().Find("A");
  engine::Transform* b = potal->GetTransform().Find("B");
  Show(a, "Lock", false);
  Show(b, "Lock", false);
  return {a, b};
}

void MainSceneMgr::SetStartFinishPotal() {
  if (!_StageDB) return;
  auto [a, b] = OpenPortals();
  // The player starts at A if the start point contains that letter and at B otherwise, so an empty
  // entry means B. The other door becomes the finish.
  const bool startA = _StageDB->_Start_Point.find('A') != std::string::npos;
  _StartPotal = startA ? a : b;
  _FinishPotal = startA ? b : a;
}

void MainSceneMgr::MakeEventCut() {
  _Map = SimpleScript::MakeObjectWithParent("Event/" + _StageData->_EventCode);
  if (_Map)
    if (engine::Transform* p = _Map->GetTransform().Find("Potal")) _Potal = &p->GetGameObject();
}

// An event has no stage row to name a start point, so A is the fixed entrance and B the exit.
void MainSceneMgr::SetStartEventPotal() {
  auto [a, b] = OpenPortals();
  _StartPotal = a;
  _FinishPotal = b;
}

void MainSceneMgr::SetDoorSprite() {
  if (_StageData->_StageMode == StageMode::Dungeon) {
    Show(_StartPotal.Get(), "Off/Normal_Door", true);
    // The floor after this one holds the boss when it is a multiple of the boss interval.
    const Config_DbRow* config = MyUtil::GetConfigDB();
    // A missing or non-positive interval falls back to 10, which also keeps the remainder below
    // from dividing by zero.
    const int interval = config && config->_BossDungeonFloor > 0 ? config->_BossDungeonFloor : 10;
    // With an interval of 10, floor 9 gives 10 % 10 = 0 and shows the boss door; floor 10 gives 11
    // % 10 = 1 and shows the normal one.
    const bool bossNext = (_StageData->_Floor + 1) % interval == 0;
    Show(_FinishPotal.Get(), bossNext ? "Off/Boss_Door" : "Off/Normal_Door", true);
    return;
  }
  // On the last map there is no next code, so the finish door gets no door picture and just the
  // start door is set below.
  const std::string next = GetNextMapCode();
  if (!next.empty()) {
    if (const Stage_DbRow* row = TableRegistry::_Stage_DB->GetRow(next)) {
      if (row->_Stage_Type == "Boss") {
        Show(_FinishPotal.Get(), "Off/Boss_Door", true);
      } else if (row->_Stage_Type == "Normal") {
        Show(_FinishPotal.Get(), "Off/Normal_Door", true);
      } else {
        return;
      }
    }
  }
  Show(_StartPotal.Get(), "Off/Normal_Door", true);
}

void MainSceneMgr::ShowStageName() {
  MainUIMgr* hud = MainUIMgr::Singleton.Get();
  if (!hud) return;
  if (_StageData->_StageMode == StageMode::Dungeon) {
    hud->ShowDungeonFloor(_StageData->_Floor);
    return;
  }
  // The cast turns a negative index into a very large number, so the one size test below covers
  // both ends of the range.
  const auto index = static_cast<std::size_t>(_StageData->_CurrentIndex);
  hud->ShowStageName(index < _StageData->_StageCodeList.size() ? _StageData->_StageCodeList[index]
                                                               : std::string());
}

// Leaves the tower out so that the values Start set for it are not overwritten.
void MainSceneMgr::SetStageBullet() {
  if (_StageData->_StageMode == StageMode::Dungeon || !_StageDB) return;
  _StageType = _StageDB->_Stage_Type;
  _BulletTime = _StageDB->_Bullet_Time;
  _HomingBulletTime = _StageDB->_Homing_Bullet_Time;
  _MaxHomingBulletCount = _StageDB->_Max_Homing_Bullet_Count;
}

// The table key is built from the mission's level: level 3 looks up "Delivery_Lv_3". Null stands
// for no mission as well as for no row.
const Delivery_DbRow* MainSceneMgr::GetDeliveryDB() const {
  if (!_StageData || !_StageData->_DeliveryData) return nullptr;
  return TableRegistry::_Delivery_DB->GetRow("Delivery_Lv_" +
                                             std::to_string(_StageData->_DeliveryData->_Level));
}

void MainSceneMgr::SetDeliveryMode() {
  const Delivery_DbRow* row = GetDeliveryDB();
  if (!row) return;
  _BulletTime = row->_Bullet_Time;
  _HomingBulletTime = row->_Homing_Bullet_Time;
  _MaxHomingBulletCount = row->_Max_Homing_Bullet_Count;
}

// One hit costs a fifth of the player's maximum hit points, less the passive reduction in percent.
// With 500 hit points and a reduction of 10, base is 100, cut is 10 and the damage is 90. It is
// worked out once during the build, so a later change of maximum hit points has no effect on it.
void MainSceneMgr::SetBulletDamage() {
  Player* player = GetMyCharPlayer();
  if (!player || !player->_CharData) return;
  const CharData& data = *player->_CharData;
  const int base = static_cast<int>(static_cast<float>(MyUtil::GetMaxHP(data)) * 0.2f);
  const int cut =
      SimpleScript::ConvertInt(static_cast<float>(base) * data._PassiveData._DecBulletDamage * 0.01f);
  _BulletDamage = base - cut;
}

void MainSceneMgr::SetWeather() {
  const auto index = static_cast<std::size_t>(_StageData->_CurrentIndex);
  if (index >= _StageData->_StageCodeList.size()) return;
  const Stage_DbRow* row = TableRegistry::_Stage_DB->GetRow(_StageData->_StageCodeList[index]);
  if (!row) return;
  if (row->_Weather == "Night") {
    engine::GameObject* night = SimpleScript::MakeObjectWithParent("Effect/MainScene/Night_Sight_01");
    // The darkness has to move with the player, which is why the weather is set after the
    // character exists. Without one the effect is still made but gets no target.
    if (night && _MyChar)
      if (auto* follow = night->GetComponent<AutoTargetPosition>()) follow->SetTarget(*_MyChar);
  } else if (row->_Weather == "Rain") {
    SimpleScript::MakeObjectWithParent("Effect/MainScene/Rain_01");
  }
}

// Hands the camera, the controls, the HUD and the item bar over to a new character. Both player
// builders call it, so a character brought in later takes over the same connections as the first.
void MainSceneMgr::BindNewUnit(Player& unit) {
  if (engine::GameObject* rig = engine::GameObject::Find("PlayerCam"))
    if (auto* follow = rig->GetComponent<engine::FollowCamera>()) follow->Follow(unit.GetTransform());
  unit.SetTopViewAngle();
  // Added just when the unit has no controller yet, so it does not end up with two.
  if (!unit.GetComponent<MyController>()) unit.GetGameObject().AddComponent<MyController>();
  if (MainUIMgr* hud = MainUIMgr::Singleton.Get()) {
    hud->_MyPlayer = &unit;
    hud->ReloadCharExp();
    hud->SetMyHpUI();
  }
  if (UseItemMgr* bar = UseItemMgr::Singleton()) bar->SetPlayer();
}

void MainSceneMgr::AddCombo() {
  ++_UserCombo;
  if (MainUIMgr::Singleton) MainUIMgr::Singleton->ShowCombo();
}

void MainSceneMgr::MakePlayer() {
  std::shared_ptr<CharData> character = MyUtil::GetCurrentCharData();
  if (!character) {
    engine::Log::Error("MainSceneMgr: no current character to build");
    return;
  }
  // An event swaps the prefab but not the data: the unit below still gets the current character's
  // CharData.
  const std::string path =
      CheckEventCode() ? std::string(kEventChar) : kMyCharPrefix + character->GetCharCode();
  // Without a start portal the character appears at the origin. The height is set to 0 in either
  // case.
  const engine::Vector3 at = _StartPotal ? _StartPotal->Position() : engine::Vector3{};
  engine::GameObject* object = SimpleScript::MakeObjectWithParent(path, {at.x, 0.0f, at.z});
  Player* unit = object ? object->GetComponent<Player>() : nullptr;
  if (!unit) return;
  _MyChar = &object->GetTransform();
  unit->_JustSprite = false;
  // The character data is set before BindNewUnit, so the HUD is refreshed for a unit that already
  // has its values.
  unit->SetCharDataWithCharType(character, MyCharType::Player);
  if (_StageData->_StageMode == StageMode::Delivery) unit->ShowBackPack();
  BindNewUnit(*unit);
  unit->SetRandomBodyAngle();
  unit->SetAI();
  // The AI child is switched off after SetAI, so the player starts under manual control. The tower
  // builder leaves out this step.
  if (engine::Transform* ai = object->GetTransform().Find("AI")) ai->GetGameObject().SetActive(false);
  // HoldParty, TimeOver and the checks for the end of a fight walk this list; a unit that is not
  // in it is neither frozen nor counted.
  _PlayerList.emplace_back(unit);
  unit->MakeCharHpWithName("Hp_Red", "", "UI/Char_Info", true);
  if (MainUIMgr::Singleton) MainUIMgr::Singleton->SetAttackBtnItemIcon();
}

// Builds the first roster character that still has hit points, so roster order decides who comes
// next. With isTag set, the character joins a floor already in play, at the last player's position
// instead of the start portal.
void MainSceneMgr::MakePlayerDungeonMode(bool isTag) {
  QVUserData* record = Record();
  std::shared_ptr<CharData> character;
  if (record)
    for (const auto& c : record->_CharList)
      if (c && c->_HP != 0) {
        character = c;
        break;
      }
  if (!character) {
    engine::Log::Error("MainSceneMgr: no character with hit points for the tower");
    return;
  }
  engine::Vector3 at =
      isTag ? _LastPlayerPosition : (_StartPotal ? _StartPotal->Position() : engine::Vector3{});
  engine::GameObject* object =
      SimpleScript::MakeObjectWithParent(kMyCharPrefix + character->GetCharCode(), {at.x, 0.0f, at.z});
  Player* unit = object ? object->GetComponent<Player>() : nullptr;
  if (!unit) return;
  _MyChar = &object->GetTransform();
  unit->_JustSprite = false;
  unit->SetCharDataWithCharType(character, MyCharType::Player);
  BindNewUnit(*unit);
  unit->SetRandomBodyAngle();
  _PlayerList.emplace_back(unit);
  unit->SetAI();
  unit->MakeCharHpWithName("Hp_Red", "", "UI/Char_Info", true);
  if (isTag) {
    // The pets still target the character that was replaced and have to be pointed at the new one.
    // On first entry this is not needed, because MakePet runs afterwards.
    for (const auto& pet : _PetList)
      if (pet) pet->_Target = unit;
  } else {
    const Config_DbRow* config = MyUtil::GetConfigDB();
    // With an interval of 10, floor 20 leaves remainder 0 and is a boss floor, so the character
    // begins held. SetDoorSprite asks about floor + 1 because it looks at the next floor.
    if (config && config->_BossDungeonFloor > 0 && _StageData->_Floor % config->_BossDungeonFloor == 0) {
      unit->SetGo(false);
      unit->_AtkStop = true;
    }
  }
}

void MainSceneMgr::MakeDummyPlayer() {
  engine::GameObject* object = SimpleScript::MakeObjectWithParent("Character/MyChar/LeagueDie_Char_01");
  if (!object) return;
  _DummyPlayer = object;
  Player* unit = object->GetComponent<Player>();
  if (!unit) return;
  // The speed below is stored in the character data, so a unit without any gets an empty set
  // first.
  if (!unit->_CharData) unit->_CharData = std::make_shared<CharData>();
  unit->_CharData->_PassiveData._MoveSpeed = 7.0f;
  unit->_JustSprite = true;
  if (engine::GameObject* rig = engine::GameObject::Find("PlayerCam"))
    if (auto* follow = rig->GetComponent<engine::FollowCamera>()) follow->Follow(object->GetTransform());
  object->AddComponent<MyController>();
}

// Makes at most one pet per call, and the package pet is preferred to the free one. It needs the
// player for both its position and its target, so it runs after the player builders.
void MainSceneMgr::MakePet() {
  QVUserData* record = Record();
  if (!record || !_MyChar) return;
  const char* path = nullptr;
  const char* nameKey = nullptr;
  if (SimpleScript::FindList(record->_EventCodeList, std::string("package_1"))) {
    path = "Pet/RedGon_01";
    nameKey = "PetNameList/pet_1";
  } else if (MyUtil::CheckFreePet()) {
    path = "Pet/BlueGon_01";
    nameKey = "PetNameList/pet_Free";
  } else {
    return;
  }
  const engine::Vector3 at = _MyChar->Position();
  engine::GameObject* object = SimpleScript::MakeObjectWithParent(path, at);
  Pet* pet = object ? object->GetComponent<Pet>() : nullptr;
  if (!pet) return;
  pet->_Target = GetMyCharPlayer();
  pet->SetTopViewAngle();
  _PetList.emplace_back(pet);
  engine::GameObject* world = MainUIMgr::Singleton ? MainUIMgr::Singleton->_WorldUI.Get() : nullptr;
  engine::GameObject* label = SimpleScript::MakeObjectWithParent("UI/Char_Info_Pet", world);
  if (!label) return;
  // The name label lives under the world UI, not under the pet, so it has to be told to follow it.
  if (auto* follow = label->GetComponent<AutoTargetPosition>()) follow->SetTarget(object->GetTransform());
  if (engine::Transform* text = label->GetTransform().Find("Name/Label"))
    if (auto* name = text->GetGameObject().GetComponent<engine::Label>())
      name->SetText(MyUtil::GetLocalizeTextWithKey(nameKey));
}

// Heroes appear just on the boss map of a delivery, which makes the stage type a precondition.
void MainSceneMgr::MakeHero() {
  if (!_StageData || !_StageData->_DeliveryData || _StageType != "Boss") return;
  engine::GameObject* spots = _HeroMaker.Get();
  if (auto* maker = spots ? spots->GetComponent<HeroMaker>() : nullptr) maker->MakeHero();
}

void MainSceneMgr::HideDeliveryHere() {
  if (engine::GameObject* here = _DeliveryHere.Get()) here->SetActive(false);
}

void MainSceneMgr::ShowDeliveryEffect() {
  engine::GameObject* leader = _LeaderHero.Get();
  if (!_MyChar || !leader) return;
  engine::GameObject* effect = SimpleScript::MakeObjectWithParent(kDeliveryEffect, _MyChar->Position());
  if (!effect) return;
  engine::TweenPosition& flight =
      engine::TweenPosition::Begin(*effect, kDeliveryEffectSeconds, leader->GetTransform().Position(), true);
  // The start point is set explicitly after Begin, so the flight leaves from where the player
  // stands now.
  flight.from = _MyChar->Position();
  // The flight runs on game time, so it slows down, speeds up or stops together with the game.
  flight.ignoreTimeScale = false;
}

// Clears remaining bullets, announces 5 down to 1 at one-second steps and then shows the clear
// screen.
engine::Routine MainSceneMgr::MapClearCountDown() {
  MyDestroyBullet.Raise();
  const bool adventure = _StageData && _StageData->_StageMode == StageMode::Adventure;
  const char* key = adventure ? "value초후 마을로 돌아갑니다." : "DungeonClearLog_01";
  for (int count = 5; count >= 1; --count) {
    if (MainUIMgr::Singleton) {
      MainUIMgr::Singleton->ShowLog(MyLogType::System,
                                    MyUtil::GetLocalizeTextWithKey(key, std::to_string(count)));
    }
    co_await engine::WaitSeconds(1.0f);
  }
  // Stopped after the countdown and not before it, so those five seconds still count towards
  // _PlayTime.
  StopRoutine("PlayTimeCheck");
  if (MainUIMgr::Singleton) MainUIMgr::Singleton->ShowClearUI();
}

void MainSceneMgr::StartGimmick() {
  switch (_StageData->_GimmickType) {
    case MyGimmickType::None: return;
    case MyGimmickType::Gashi:
    case MyGimmickType::LineMonster: break;
  }
  // The introduction belongs to the first map of the run, while the gimmick itself is set up on
  // later maps too.
  if (_StageData->_CurrentIndex == 0)
    if (MainUIMgr* hud = MainUIMgr::Singleton.Get()) {
      hud->ShowLog(MyLogType::System, MyUtil::GetLocalizeTextWithKey("Devil_Log_01"));
      // Started on the HUD, so the talk belongs to that object and not to this one.
      hud->StartRoutine("ShowDevilTalk", hud->ShowDevilTalk());
    }
  if (_StageData->_GimmickType == MyGimmickType::Gashi) {
    MakeGashiGimmick();
  } else {
    StartRoutine("MakeLineMonster", MakeLineMonster());
  }
}

void MainSceneMgr::MakeGashiGimmick() {
  engine::GameObject* spots = _HeroMaker.Get();
  engine::ObjectPool* pool = _Pool.Get();
  if (!spots || !pool) return;
  const int want = engine::Random::RangeInclusive(3, 4);
  std::vector<int> usable;
  // With ten spots this gives the children 0, 3, 6 and 9, so four places can be drawn.
  for (int i = 0; i < spots->GetTransform().ChildCount(); i += kGashiUsableStep) usable.push_back(i);
  for (const std::int32_t pick :
       MonsterMaker::DrawDistinct(want, static_cast<int>(usable.size()), "MainSceneMgr: Gashi spots")) {
    // The draw yields positions in usable, not child indexes: a pick of 2 stands for child 6.
    const int index = usable[static_cast<std::size_t>(pick)];
    const engine::Vector3 at = spots->GetTransform().GetChild(index)->Position();
    pool->Spawn("Gimmick/Gashi_0" + std::to_string(engine::Random::RangeInclusive(1, 3)), at);
  }
}

// Repeats after a random wait of 4 to 14 seconds until the map is cleared. It also ends for good
// once the character or the pool is gone.
engine::Routine MainSceneMgr::MakeLineMonster() {
  for (;;) {
    co_await engine::WaitSeconds(static_cast<float>(engine::Random::RangeInclusive(4, 14)));
    // Tested after the wait, because the clear may have come during it and no new line may appear
    // on a finished map.
    if (_MapClear || _BossClear) co_return;
    const int n = SimpleScript::CheckProbability(30) ? 2 : 1;
    for (int i = 0; i < n; ++i) {
      if (!_MyChar || !_Pool) co_return;
      engine::GameObject* line = _Pool->Spawn("Gimmick/LineMonster_01", _MyChar->Position());
      // The first line of a round is moved to a random place; a second one, with i = 1, stays at
      // the player's position.
      if (line && i % 2 == 0)
        if (auto* gimmick = line->GetComponent<Gimmick>()) gimmick->SetRandomPos();
    }
  }
}

void MainSceneMgr::BossClear() {
  // Both flags are set before the events are raised. Monsters removed by the event may lead back
  // into CheckNextWave, which then sees _MapClear and does not start a second clear.
  _MapClear = true;
  _BossClear = true;
  MyDestroyObject.Raise();
  MyDestroyBullet.Raise();
  MainUIMgr* hud = MainUIMgr::Singleton.Get();
  if (hud) hud->ReloadMonsterCount();
  if (_StageData && _StageData->_StageMode == StageMode::Raid)
    StartRoutine("RaidBossClearCam", RaidBossClearCam());
  else StartRoutine("BossClearCam", BossClearCam());
  if (hud && hud->_PauseUI) hud->_PauseUI->SetActive(false);
}

// Decides what an emptied monster list means. In a stage with a second wave, the first time starts
// wave 2 and the next time clears the stage; without one, the first time clears it.
void MainSceneMgr::CheckNextWave() {
  // The clear comes once; monsters leaving with it change nothing.
  if (!_MonsterList.empty() || _MapClear) return;
  if (_StageDB && !_StageDB->_Wave2_Mob_List.empty() && _Wave == 1) {
    if (MainUIMgr* hud = MainUIMgr::Singleton.Get()) {
      hud->StartRoutine("ShowNextWaveUI", hud->ShowNextWaveUI());
      hud->ShowLog(MyLogType::System, MyUtil::GetLocalizeTextWithKey("Log_Text_03"));
    }
    // Raised before the monsters are made, so this branch cannot be taken twice.
    _Wave = 2;
    MakeMonster();
    return;
  }
  StageClear();
}

void MainSceneMgr::StageClear() {
  MainUIMgr* hud = MainUIMgr::Singleton.Get();
  if (hud) hud->ShowLog(MyLogType::System, MyUtil::GetLocalizeTextWithKey("Log_Text_01"));
  MyDestroyObject.Raise();
  MyDestroyBullet.Raise();
  StartRoutine("ClearCam", ClearCam());
  if (hud && hud->_PauseUI) hud->_PauseUI->SetActive(false);
}

// Stops or releases movement and attacks together for the whole list. Releasing also lifts a hold
// set elsewhere, since no count of holders is kept.
void MainSceneMgr::HoldParty(bool on) {
  for (const auto& unit : _PlayerList) {
    if (!unit) continue;
    unit->SetFreeze(on);
    unit->_AtkStop = on;
  }
}

namespace {

// Looked up by name at each use, because the camera sequences wait between steps and an old
// pointer might no longer be valid.
engine::FollowCamera* PlayerCam() {
  engine::GameObject* rig = engine::GameObject::Find("PlayerCam");
  return rig ? rig->GetComponent<engine::FollowCamera>() : nullptr;
}

constexpr float kClearCamSeconds = 2.5f;
constexpr const char* kNextMapScene = "NextMap";

}  // namespace

// Shows the finish door opening and returns the view to the player. _MapClear is set before the
// first wait, so SetLateTime ends at its next tick and cannot call a time-over during the
// sequence.
engine::Routine MainSceneMgr::ClearCam() {
  const float g = ConfigScript::_GameSpeed;
  _MapClear = true;
  HoldParty(true);
  co_await engine::NextFrame();
  co_await engine::WaitSeconds(1.0f / g);
  // At speed 1 t is 2.5: the camera travels 2.5 s, the doors open 1.5 s into that, and the way
  // back takes 1.25 s. At speed 2 the travel is 1.25 s. The speed is a divisor and must not be
  // zero.
  const float t = kClearCamSeconds / g;
  if (engine::FollowCamera* cam = PlayerCam()) {
    cam->StopFollow();
    if (_FinishPotal) cam->MoveTo(_FinishPotal->Position(), t);
  }
  co_await engine::WaitSeconds(t - 1.0f);
  if (MainUIMgr* hud = MainUIMgr::Singleton.Get())
    hud->ShowLog(MyLogType::System, MyUtil::GetLocalizeTextWithKey("Log_Text_02"));
  // The last map of a stage leads nowhere: its clear countdown ends the run.
  if (_StageData && (_StageData->_StageMode == StageMode::Dungeon || !GetNextMapCode().empty()))
    SetDoor(true);
  // Fills the second that was taken off the wait above, so the camera arrives before it is sent
  // back.
  co_await engine::WaitSeconds(1.0f);
  if (engine::FollowCamera* cam = PlayerCam())
    if (_MyChar) cam->MoveTo(_MyChar->Position(), t * 0.5f);
  co_await engine::WaitSeconds(t * 0.5f);
  // Following resumes after the return move has ended; until then MoveTo has control of the
  // camera.
  if (engine::FollowCamera* cam = PlayerCam())
    if (_MyChar) cam->Follow(*_MyChar);
  HoldParty(false);
  // Outside the tower the last map of a stage ends with the clear countdown.
  if (_StageData && _StageData->_StageMode != StageMode::Dungeon && GetNextMapCode().empty())
    StartRoutine("MapClearCountDown", MapClearCountDown());
}

// Opens or closes both doors. When opening, the start door is closed again afterwards, so the
// finish door is the one left open whichever letter it has.
void MainSceneMgr::SetDoor(bool sender) {
  if (MyAudioMgr::instance) MyAudioMgr::instance->PlaySound("Potal_01");
  engine::GameObject* potal = _Potal.Get();
  if (!potal) return;
  for (const char* name : {"A", "B"}) {
    engine::Transform* door = potal->GetTransform().Find(name);
    Show(door, "On", sender);
    Show(door, "Off", !sender);
    Show(door, "Lock", !sender);
    // A closed door shows the first letter of its object's name on the map. The name cannot be
    // empty, since the door was found as "A" or "B".
    if (door)
      if (auto* symbol = door->GetGameObject().GetComponent<engine::MapSymbol>())
        symbol->SetGlyph(sender ? Potal::kOpenGlyph : door->GetGameObject().Name().front());
  }
  if (sender) {
    Show(_StartPotal.Get(), "On", false);
    Show(_StartPotal.Get(), "Off", true);
    Show(_StartPotal.Get(), "Lock", true);
    if (_StartPotal)
      if (auto* symbol = _StartPotal->GetGameObject().GetComponent<engine::MapSymbol>())
        symbol->SetGlyph(_StartPotal->GetGameObject().Name().front());
  }
}

void MainSceneMgr::SetPotalColorPlayer() {
  for (const auto& unit : _PlayerList)
    if (unit) unit->SetUsePotalColor();
}

// Plays the way through the door and then loads the next scene. The flag lets one run through, so
// stepping on the door again during the fade cannot advance the counter twice; it is not cleared
// here.
engine::Routine MainSceneMgr::GotoNextMap() {
  if (_UsingPotal) co_return;
  _UsingPotal = true;
  if (_FinishPotal) {
    _FinishPotal->GetGameObject().SetActive(false);
    _FinishPotal->GetGameObject().SetActive(true);
  }
  co_await engine::WaitSeconds(0.25f);
  // The character is frozen a quarter of a second late and can still move a little into the door.
  if (Player* mine = GetMyCharPlayer()) mine->SetFreeze(true);
  co_await engine::WaitSeconds(0.25f);
  engine::GameObject* mainUI = MainUIMgr::Singleton ? MainUIMgr::Singleton->_MainUI.Get() : nullptr;
  if (engine::GameObject* fade = SimpleScript::MakeObjectWithParent(FIFO::kPath, mainUI))
    if (auto* fifo = fade->GetComponent<FIFO>()) fifo->_Type = FIFOType::FadeOut;
  co_await engine::WaitSeconds(1.0f);
  // The request may have been dropped during the waits, so it is tested again before it is
  // changed.
  if (!_StageData) co_return;
  if (_StageData->_StageMode == StageMode::Dungeon) {
    // The tower counts floors and other modes count maps. The change is made just before loading,
    // so code that runs during the fade still sees the current map; index 0 becomes 1, and the
    // next build uses the second code of the list.
    _StageData->_Floor += 1;
  } else {
    _StageData->_CurrentIndex += 1;
  }
  engine::SceneManager::LoadScene(kNextMapScene);
}

// Shows the boss for three seconds while the party is held. The camera is looked up again after
// the wait, and HoldParty(false) runs even if there is no camera.
engine::Routine MainSceneMgr::BossOnCam() {
  HoldParty(true);
  engine::FollowCamera* cam = PlayerCam();
  if (cam && _BossChar) cam->Follow(*_BossChar);
  co_await engine::WaitSeconds(3.0f);
  cam = PlayerCam();
  if (cam && _MyChar) cam->Follow(*_MyChar);
  HoldParty(false);
}

// Has no end of its own and is stopped by name in MapClearCountDown. The total is static, so it
// adds up over the maps of a run.
engine::Routine MainSceneMgr::PlayTimeCheck() {
  for (;;) {
    co_await engine::WaitSeconds(1.0f);
    ++_PlayTime;
  }
}

// Counts down in _LateSec and calls TimeOver at zero. With a limit of 2, the value is 1 after one
// second and 0 after two. The league and raid endings stop this routine by name, so renaming it
// would let a time-over follow a decided fight.
engine::Routine MainSceneMgr::SetLateTime(int Seconds) {
  _LateSec = Seconds;
  while (_LateSec > 0) {
    co_await engine::WaitSeconds(1.0f);
    // Tested before counting: a clear or a death in the last second wins over the time-over.
    if (_GameOver || _MapClear) co_return;
    --_LateSec;
  }
  TimeOver();
}

void MainSceneMgr::TimeOver() {
  // Without a request the ordinary time-over screen is used.
  const StageMode mode = _StageData ? _StageData->_StageMode : StageMode::Adventure;
  if (mode == StageMode::League) {
    FinishLeague("lose");
  } else if (mode == StageMode::Raid) {
    if (ScreenCheck::TemplateReady(kRaidTimeOverPath, "MainSceneMgr: raid time-over"))
      SimpleScript::MakeObjectWithParent(kRaidTimeOverPath, MyUtil::GetMainUI());
    if (_BossChar)
      if (Monster* boss = _BossChar->GetGameObject().GetComponent<Monster>()) boss->_AtkStop = true;
  } else if (ScreenCheck::TemplateReady(kTimeOverPath, "MainSceneMgr: time-over")) {
    SimpleScript::MakeObjectWithParent(kTimeOverPath, MyUtil::GetMainUI());
  }
  // Goes further than HoldParty by adding safe mode, and nothing in this routine lifts it again.
  // It applies in each mode, also after a league result.
  for (const auto& unit : _PlayerList) {
    if (!unit) continue;
    unit->SetFreeze(true);
    unit->_AtkStop = true;
    unit->SetSafeMode(true);
  }
}

engine::Routine MainSceneMgr::BossClearCam() {
  HoldParty(true);
  MyUtil::HoldAllHero();
  // The boss may be gone by the time the camera arrives: its place is taken now.
  engine::Transform* boss = _BossChar.Get();
  const engine::Vector3 bossAt =
      boss ? boss->Position() : (_MyChar ? _MyChar->Position() : engine::Vector3{});
  if (engine::FollowCamera* cam = PlayerCam()) {
    cam->StopFollow();
    cam->MoveTo(bossAt, 1.0f);
  }
  // One second of travel and two and a half at the boss.
  co_await engine::WaitSeconds(3.5f);
  if (engine::FollowCamera* cam = PlayerCam())
    if (_MyChar) cam->MoveTo(_MyChar->Position(), 0.5f);
  co_await engine::WaitSeconds(0.5f);
  if (engine::FollowCamera* cam = PlayerCam())
    if (_MyChar) cam->Follow(*_MyChar);
  // Free to walk again, but no more swings on this map.
  for (const auto& unit : _PlayerList)
    if (unit) unit->SetFreeze(false);
  // A delivery is not over with the boss: the win still has to be brought to the leader, so the
  // clear countdown is left out there.
  if (_StageData && _StageData->_StageMode == StageMode::Delivery) StartDeliveryToHero();
  else StartRoutine("MapClearCountDown", MapClearCountDown());
  co_await engine::NextFrame();
}

// The party stays held after the five seconds, since the clear screen follows directly and no
// camera move leads back into play.
engine::Routine MainSceneMgr::RaidBossClearCam() {
  HoldParty(true);
  MyUtil::HoldAllHero();
  co_await engine::WaitSeconds(5.0f);
  if (ScreenCheck::TemplateReady(MainUIMgr::kStageClearPath, "MainSceneMgr: raid clear"))
    SimpleScript::MakeObjectWithParent(MainUIMgr::kStageClearPath, MyUtil::GetMainUI());
}

void MainSceneMgr::StartDeliveryToHero() {
  MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, "StartDelivery_01");
  engine::GameObject* leader = _LeaderHero.Get();
  // Even with auto-play off: switching it on later still walks to the leader.
  if (Player* mine = GetMyCharPlayer(); mine && mine->_AI && leader) mine->_AI->SetCustomTarget(*leader);
  // Set before the leader is tested, so the delivery counts as started even when there is no
  // leader to walk to.
  _StartDelivery = true;
  if (!leader) {
    engine::Log::Warning("MainSceneMgr: a delivery without a leader hero");
    return;
  }
  MainUIMgr* hud = MainUIMgr::Singleton.Get();
  if (hud && hud->_WorldUI) {
    _DeliveryHere = SimpleScript::MakeObjectWithParent(kDeliveryHerePath, hud->_WorldUI.Get());
    if (engine::GameObject* marker = _DeliveryHere.Get())
      if (auto* follow = marker->GetComponent<SetWorldPostionToUIScreenScript>()) follow->SetTarget(*leader);
  }
  const Hero* hero = leader->GetComponent<Hero>();
  engine::Transform* sightAt = leader->GetTransform().Find("HeroSight");
  // The hero's own sight reference comes first and the child named "HeroSight" is the substitute.
  // If neither exists, the leader is not lit up.
  engine::GameObject* sight =
      hero && hero->_HeroSight ? hero->_HeroSight.Get() : (sightAt ? &sightAt->GetGameObject() : nullptr);
  if (sight) {
    sight->SetActive(true);
    sight->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
  }
  if (hud && _MyChar) hud->ShowLine(leader->GetTransform(), *_MyChar);
}

// The raid ends when no unit in the list is alive; empty entries are passed over. The flag lets
// this happen once, and stopping the clock prevents a time-over on top of it.
void MainSceneMgr::CheckFinishRaid() {
  if (_FightDecided) return;
  for (const auto& unit : _PlayerList)
    if (unit && !unit->_IsDie) return;
  _FightDecided = true;
  StopRoutine("SetLateTime");
  // The boss's remaining hit points are written into the record before it is saved, so the damage
  // done is part of that save.
  if (_BossChar)
    if (const Unit* boss = _BossChar->GetGameObject().GetComponent<Unit>(); boss && boss->_CharData)
      if (QVUserData* record = Record()) record->_RaidData._SaveBossHP = boss->_CharData->_HP;
  if (UserMgr::Singleton) UserMgr::Singleton->SaveUserData();
  StartRoutine("GoToRaidScene", GoToRaidScene());
}

engine::Routine MainSceneMgr::GoToRaidScene() {
  co_await engine::WaitSeconds(0.5f);
  if (MainUIMgr* hud = MainUIMgr::Singleton.Get(); hud && hud->_MainUI)
    if (engine::GameObject* fade = SimpleScript::MakeObjectWithParent(FIFO::kPath, hud->_MainUI.Get()))
      if (auto* fifo = fade->GetComponent<FIFO>()) fifo->_Type = FIFOType::FadeOut;
  co_await engine::WaitSeconds(1.0f);
  if (ScreenCheck::SceneReady(kRaidLobbyScene, "MainSceneMgr: raid over"))
    SimpleScript::LoadScene(kRaidLobbyScene);
}

void MainSceneMgr::CheckFinishLeague() {
  if (_FightDecided || !_StageData) return;
  switch (_StageData->_LeagueMode) {
    case MyLeagueMode::OneVsOne:
      // The first dead unit in list order decides: the player's own means a loss, any other a win.
      for (const auto& unit : _PlayerList)
        if (unit && unit->_IsDie) {
          FinishLeague(unit->_Type == MyCharType::Player ? "lose" : "win");
          return;
        }
      return;
    case MyLeagueMode::TwoVsTwo: {
      int deadFoes = 0;
      int deadOwn = 0;
      for (const auto& unit : _PlayerList) {
        if (!unit || !unit->_IsDie) continue;
        if (unit->_Type == MyCharType::Monster) ++deadFoes;
        if (unit->_Type == MyCharType::Player) ++deadOwn;
      }
      // The foes are tested first, so if both pairs are down at the same check the result is a
      // win.
      if (deadFoes >= 2) FinishLeague("win");
      else if (deadOwn >= 2) FinishLeague("lose");
      return;
    }
    case MyLeagueMode::FreeForAll: {
      int alive = 0;
      for (const auto& unit : _PlayerList) {
        if (!unit) continue;
        if (!unit->_IsDie) {
          ++alive;
        } else if (unit->_Type == MyCharType::Player) {
          // The player's own death loses at once, however many others still stand.
          FinishLeague("lose");
          return;
        }
      }
      // Reached when the player was not found dead, so the last one standing is the player. With
      // four fighters, three dead rivals leave alive at 1 and give a win.
      if (alive <= 1) FinishLeague("win");
      return;
    }
  }
}

// Shared exit for the fight checks and the time-over. Whichever comes first sets the flag, and a
// later result is ignored.
void MainSceneMgr::FinishLeague(const char* result) {
  if (_FightDecided) return;
  _FightDecided = true;
  StopRoutine("SetLateTime");
  if (MainUIMgr* hud = MainUIMgr::Singleton.Get()) hud->ShowLeagueResult(result);
}

engine::Routine MainSceneMgr::AutoClearMode() {
  // The short wait lets Start finish before the clear screen is laid over the map.
  co_await engine::WaitSeconds(0.1f);
  if (ScreenCheck::TemplateReady(MainUIMgr::kStageClearPath, "MainSceneMgr: automatic clear"))
    SimpleScript::MakeObjectWithParent(MainUIMgr::kStageClearPath, MyUtil::GetMainUI());
}

// Registers the scene builder and the templates by name. It has to run before the scene is loaded
// or an effect is made; the functions passed here do their work when a template is requested.
void MainSceneMgr::RegisterScene() {
  engine::SceneManager::Register(kSceneName, BuildMainScene);
  MapBuilder::RegisterTemplates();
  MonsterMaker::RegisterTemplates();
  engine::Resources::Register(kDeliveryEffect, [] {
    engine::GameObject& parcel = engine::GameObject::Create("Delivery_Effect_01");
    parcel.AddComponent<engine::MapSymbol>('d', engine::MapSymbol::Kind::Other, 6);
    parcel.AddComponent<AutoDestroy>().DestroyTime = kDeliveryEffectSeconds + 0.1f;
    return &parcel;
  });
  engine::Resources::Register("Effect/MainScene/Night_Sight_01", [] {
    engine::GameObject& night = engine::GameObject::Create("Night_Sight_01");
    // SetWeather looks for this component to attach the darkness to the player; without it the
    // effect would stay where it was made.
    night.AddComponent<AutoTargetPosition>();
    night.AddComponent<engine::SpriteRenderer>().SetSprite("Night_Sight_01");
    return &night;
  });
  engine::Resources::Register("Effect/MainScene/Rain_01", [] {
    engine::GameObject& rain = engine::GameObject::Create("Rain_01");
    rain.AddComponent<engine::ParticleSystem>();
    return &rain;
  });
  // The marker over the leader hero while the win is carried to it.
  engine::Resources::Register(kDeliveryHerePath, [] {
    engine::GameObject& here = engine::GameObject::Create("Delivery_Here");
    // StartDeliveryToHero gives this component the leader as its target. The offset lifts the
    // marker 140 units above that point.
    here.AddComponent<SetWorldPostionToUIScreenScript>().AddPos = {0.0f, 140.0f, 0.0f};
    TemplateParts::Picture(here, "Arrow", "Delivery_Here_01", 4, {48, 48});
    TemplateParts::Text(here, "Label", MyUtil::GetLocalizeTextWithKey("Delivery_Here_01"), 5, {0, 36},
                        {160, 24});
    return &here;
  });
}

}  // namespace qv
