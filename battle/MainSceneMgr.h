#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Math.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"

namespace engine {
class Material;
class ObjectPool;
}  // namespace engine

namespace qv {

class Delivery_DbRow;
class ItemData;
class Pet;
class Player;
class StageData;
class Stage_DbRow;

// The battle director: one per load of "MainScene". It builds the fight for the stage request
// on its first frame and is the blackboard the units, spawners, HUD and result screens read.
// Its statics carry the run across the reloads of the battle scene through "NextMap"; its
// instance fields start afresh on each map.
class MainSceneMgr : public engine::Component {
 public:
  static constexpr const char* kSceneName = "MainScene";
  static constexpr const char* kPoolName = "MainScenePool";
  static constexpr const char* kUIPoolName = "UIPool";
  static constexpr int kStageSeconds = 180;
  static constexpr int kRaidSeconds = 300;
  static constexpr int kLeagueSeconds = 60;
  static constexpr const char* kTimeOverPath = "UI/MainScene/TimeOverUI";
  static constexpr const char* kRaidTimeOverPath = "UI/Raid/RaidTimeOverUI";
  static constexpr const char* kDeliveryHerePath = "UI/MainScene/Delivery_Here";
  static constexpr const char* kRaidLobbyScene = "RaidLobbyScene";

  // ---- statics: survive scene loads, never saved ----
  // Raised at the map clear and the boss clear: subscribed battle objects remove themselves.
  static engine::Event<> MyDestroyObject;
  // The same for stage bullets, and once more when the clear countdown starts.
  static engine::Event<> MyDestroyBullet;
  // The stage request; none until the first entry.
  static std::shared_ptr<StageData> _StageData;
  static float _GameSpeed;
  static bool _OnGameSpeedUp;
  static bool _OnAutoPlay;
  static std::int64_t _PlayTime;
  static std::int32_t _GetCoin;
  static std::vector<std::shared_ptr<ItemData>> _GetItemList;
  // Cache of Singleton(); other classes ask Singleton().
  static engine::Ref<MainSceneMgr> Instance;
  static std::int32_t _LoopAdventure;
  static std::int32_t _LoopDungeonIndex;

  // The director of the loaded battle scene, looked up again after a scene load; null elsewhere.
  static MainSceneMgr* Singleton();

  // ---- instance fields ----
  std::int32_t _LateSec = 0;
  // Units that are destroyed read empty here; every walk skips them.
  std::vector<engine::Ref<engine::Transform>> _MonsterList;
  std::vector<engine::Ref<engine::Transform>> _HeroList;
  std::vector<engine::Ref<Player>> _PlayerList;
  bool _MapClear = false;
  bool _BossClear = false;
  bool _StartDelivery = false;
  bool _GameOver = false;
  std::string _StageType;
  engine::Ref<engine::ObjectPool> _Pool;
  engine::Ref<engine::ObjectPool> _UIPool;
  engine::Ref<engine::Transform> _MyChar;
  engine::Ref<engine::Transform> _BossChar;
  std::string _BulletTime;
  std::string _HomingBulletTime;
  std::int32_t _Wave = 1;
  const Stage_DbRow* _StageDB = nullptr;
  std::int32_t _MaxHomingBulletCount = 0;
  std::int32_t _CurrentHomingBulletCount = 0;
  engine::Ref<engine::Transform> _StartPotal;
  engine::Ref<engine::Transform> _FinishPotal;
  std::int32_t _UserCombo = 0;
  engine::Ref<engine::GameObject> _Potal;
  engine::Ref<engine::GameObject> _MonsterMaker;
  engine::Ref<engine::GameObject> _HeroMaker;
  engine::Ref<engine::GameObject> _LeaderHero;
  engine::Ref<engine::GameObject> _DeliveryHere;
  std::int32_t _BulletDamage = 0;
  std::vector<std::shared_ptr<engine::Material>> _BGSpriteMat;
  bool _UsingPotal = false;
  std::vector<std::string> _LeagueHpPotionList;
  engine::Ref<engine::GameObject> _Map;
  engine::Ref<engine::GameObject> _DummyPlayer;
  engine::Vector3 _LastPlayerPosition{-1.0f, -1.0f, -1.0f};
  std::vector<engine::Ref<Pet>> _PetList;
  engine::Ref<engine::GameObject> _TalkTarget;
  // A match or a raid attempt ends once: later deaths and the time-over change nothing.
  bool _FightDecided = false;

  // Runs before the scene's units, which read the director in their first frame.
  int ExecutionOrder() const override { return -50; }
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  engine::Transform* GetStartPotal() const { return _StartPotal.Get(); }
  engine::Transform* GetFinishPotal() const { return _FinishPotal.Get(); }
  Player* GetMyCharPlayer() const;
  // Adventure, an event code, not yet among the record's event codes.
  bool CheckEventCode() const;
  // The map code after the current one, or empty on the last map.
  std::string GetNextMapCode() const;

  // A hit of a player unit on a monster: the HUD replays the combo.
  void AddCombo();
  // The boss is down: the map is clear, every despawning object and bullet leaves and the
  // camera shows the boss before the clear countdown.
  void BossClear();
  // Delivery after the boss: the own character carries the win to the leader hero.
  void StartDeliveryToHero();
  // After a party member fell in a raid: the attempt ends when nobody is left standing.
  void CheckFinishRaid();
  // After a fighter fell in a league match: the mode's rule may decide the match.
  void CheckFinishLeague();
  // After a monster left _MonsterList: the second wave, or the map clear when none is left.
  void CheckNextWave();
  void StageClear();
  // Opens (true) or closes both portals; opening closes the start portal again.
  void SetDoor(bool sender);
  void SetPotalColorPlayer();
  // Darkens the map background for a moment (a hero skill): "_DarkValue" 1 down to 0.2 and back.
  void SetBGDark();

  // ---- building ----
  void MakeMap();
  void MakeMonster();
  void SetBGMaterial(engine::GameObject& map);
  void SetStartFinishPotal();
  void MakeEventCut();
  void SetStartEventPotal();
  void SetDoorSprite();
  void ShowStageName();
  void SetStageBullet();
  const Delivery_DbRow* GetDeliveryDB() const;
  void SetDeliveryMode();
  void SetBulletDamage();
  void SetWeather();
  void MakePlayer();
  void MakePlayerDungeonMode(bool isTag);
  void MakeDummyPlayer();
  void MakePet();
  // The delivery boss map's heroes.
  void MakeHero();
  // The hand-over to the leader hero: the marker goes, the parcel flies to the leader.
  void HideDeliveryHere();
  void ShowDeliveryEffect();
  void StartGimmick();
  void MakeGashiGimmick();
  engine::Routine MakeLineMonster();

  // ---- routines started by name ----
  // Counts the run's play time, one second at a time.
  engine::Routine PlayTimeCheck();
  // Five seconds told in the log, then the stage clear screen.
  engine::Routine MapClearCountDown();
  // The stage countdown.
  engine::Routine SetLateTime(int Seconds);
  // The camera shows the opening exit, then comes back to the own character.
  engine::Routine ClearCam();
  // Once per map: the exit portal reloads the battle scene on the next map or floor.
  engine::Routine GotoNextMap();
  // The party is held while the camera shows the boss.
  engine::Routine BossOnCam();
  engine::Routine BossClearCam();
  engine::Routine RaidBossClearCam();
  engine::Routine GoToRaidScene();
  // The developer's switch: the stage clear screen at once.
  engine::Routine AutoClearMode();
  engine::Routine BGDark();

  // "MainScene" (cameras, the UI root with the HUD's layers, both pools, the HUD and the
  // director), the maps and the weather effects.
  static void RegisterScene();

 private:
  // A failed set-up: logged, the run reset, back to the lobby.
  void Abort(const std::string& why, const char* scene = "LobbyScene");
  bool CommonStartChecked();
  void StandardBuild();
  void RestoreAutoPlay();
  void PlayMusicByMode();
  void BindNewUnit(Player& unit);
  // Every player unit frozen and its swings held, or both lifted.
  void HoldParty(bool on);
  // The league result screen with "win" or "lose"; the first result stands.
  void FinishLeague(const char* result);
  // The countdown reached 0: the mode's time-over screen; the party can neither hit nor be hit.
  void TimeOver();
  // Portals "A" and "B" of the map (either may be missing), their locks hidden.
  std::pair<engine::Transform*, engine::Transform*> OpenPortals();
};

}  // namespace qv
