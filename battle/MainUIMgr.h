#pragma once

#include <deque>
#include <string>
#include <vector>

#include "battle/MyLogType.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Label;
class TweenAlpha;
}  // namespace engine

namespace qv {

class Player;
class UseItemMgr;

// The battle HUD: three layers under which other screens create their widgets, the controls
// (auto-play, speed-up, attack, pause, talk) and the displays.
class MainUIMgr : public engine::Component {
 public:
  static constexpr int kLogLines = 4;
  static constexpr float kSpeedUp = 1.8f;
  static constexpr const char* kFarmMgrPath = "UI/MainScene/FarmMgrUI";
  static constexpr const char* kStageClearPath = "UI/MainScene/StageClearUI";

  static engine::Ref<MainUIMgr> Singleton;

  // Full screens.
  engine::Ref<engine::GameObject> _MainUI;
  // Overlays, bubbles, banners, fades.
  engine::Ref<engine::GameObject> _EffectUI;
  // Widgets that follow world objects.
  engine::Ref<engine::GameObject> _WorldUI;
  // The red screen flash of a hit on the own side; showing it again replays it.
  engine::Ref<engine::GameObject> _DamageUI;
  engine::Ref<engine::Label> _MonsterCountLabel;
  engine::Ref<engine::Label> _LateTimeLabel;
  // Banners: their fade-out is an alpha tween left disabled until the banner has shown.
  engine::Ref<engine::GameObject> _WarningUI;
  engine::Ref<engine::GameObject> _RaidWarningUI;
  engine::Ref<engine::GameObject> _NexeWaveUI;
  engine::Ref<engine::Label> _StageNameLabel;
  // The double-damage banner; showing it again replays its animation.
  engine::Ref<engine::GameObject> _ZipzoogUI;
  // The potion and skill bar.
  engine::Ref<engine::GameObject> _PotionUI;
  engine::Ref<UseItemMgr> _UseItemMgr;
  engine::Ref<Player> _MyPlayer;
  // The countdown's blink, found among its label's parents on waking.
  engine::Ref<engine::TweenAlpha> _LateTimeTweenAlpha;
  // Faces "1" (offers the speed-up) and "2" (offers the way back).
  engine::Ref<engine::GameObject> _SpeedUpUI;
  engine::Ref<engine::GameObject> _FireObj;
  std::vector<engine::Ref<engine::GameObject>> _HideInLatterBoxUI;
  std::vector<engine::Ref<engine::GameObject>> _HideUIInPvp;
  std::vector<engine::Ref<engine::GameObject>> _HideUIInRaid;
  std::vector<engine::Ref<engine::GameObject>> _HideUIInMyFarm;
  std::vector<engine::Ref<engine::GameObject>> _HideUIInDungeon;
  engine::Ref<engine::GameObject> _LetterBoxUI;
  std::vector<engine::Ref<engine::GameObject>> _UseItemUI;
  // The pause button; hidden once the map or the boss is cleared.
  engine::Ref<engine::GameObject> _PauseUI;
  engine::Ref<engine::GameObject> _AutoPlayUI;
  // Faces "On" and "Off".
  engine::Ref<engine::GameObject> _AutoPlayBtn;
  engine::Ref<engine::GameObject> _AutoPlayRunEffect;
  // Children "ItemIcon" (the worn weapon) and "None".
  engine::Ref<engine::Transform> _AttackBtn;
  bool _CheckAttackBtn = false;
  engine::Ref<engine::Label> _LogLabel;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // ---- controls ----
  // The own character steers itself (its AI on) or follows the joystick.
  void SetAutoPlayMode(bool sender);
  // The auto-play button: the choice holds for the rest of the run.
  void TouchAutoPlayBtn();
  void ShowNoAutoPlayBtn();
  void TouchNoAutoPlayBtn();
  // "1": speed-up (time scale 1.8); "2": normal speed; another name refreshes the face only.
  void SetGameSpeed(const std::string& sender);
  // A speed face's press: the pressed face names the speed.
  void TouchSpeedUpBtn();
  void TouchAttackBtn();
  void TouchUpAttackBtn();
  void SetPause();
  void TouchTalkBtn();
  void SetTalkUI();
  void SetMyFarmUI();
  void SetAttackBtnItemIcon();
  void HidePotionUI();
  void SetMyPlayer(Player* MyPlayer);
  void ShowClearUI();

  // ---- displays ----
  void ShowZipjoonUI();
  void ShowDamageScreenEffect();
  void ShowStageName(const std::string& stageCode);
  void ShowDungeonFloor(int floor);
  void ShowLetterBox();
  void ShowLog(MyLogType type, const std::string& text);
  const std::deque<std::string>& LogLines() const { return log_; }
  // The number of living monsters of the map.
  void ReloadMonsterCount();
  // Started by name: the banner shows for 3 s, then fades.
  engine::Routine ShowNextWaveUI();
  engine::Routine ShowWarningUI();

  // The HUD of "MainScene" under the scene's UI root and its layers.
  static MainUIMgr& Build(engine::GameObject& uiRoot, engine::GameObject& mainUI,
                          engine::GameObject& effectUI, engine::GameObject& worldUI);
  // Joins GetMainUI's order; called once by the start-up.
  static void RegisterMainUI();

 private:
  void ShowSpeedUpUI();
  void SetSpeedBtn();
  engine::Routine RunAttackBtn();
  engine::Routine PlayerMoveStop();
  engine::Routine ShowBanner(engine::Ref<engine::GameObject> banner);
  std::deque<std::string> log_;
};

}  // namespace qv
