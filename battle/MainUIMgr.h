#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battle/MyLogType.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Label;
class LineRenderer;
class ProgressBar;
class Table;
class TweenAlpha;
}  // namespace engine

namespace qv {

class Player;

// The battle HUD: three layers under which other screens create their widgets, the controls
// (auto-play, speed-up, attack, pause, talk) and the displays.
class MainUIMgr : public engine::Component {
 public:
  static constexpr int kLogLines = 4;
  static constexpr float kSpeedUp = 1.8f;
  static constexpr const char* kFarmMgrPath = "UI/MainScene/FarmMgrUI";
  static constexpr const char* kStageClearPath = "UI/MainScene/StageClearUI";
  static constexpr const char* kLeagueLoadingPath = "UI/League/LeagueLoading";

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
  engine::Ref<engine::GameObject> _ComboUI;
  engine::Ref<engine::Label> _ComboLabel;
  // The log panel: its fade-in, its line table and the table's object.
  engine::Ref<engine::GameObject> _MyLogUI;
  engine::Ref<engine::TweenAlpha> _LogTA;
  engine::Ref<engine::Table> _LogTable;
  engine::Ref<engine::GameObject> _LogGridObj;
  // Banners: their fade-out is an alpha tween left disabled until the banner has shown.
  engine::Ref<engine::GameObject> _WarningUI;
  engine::Ref<engine::GameObject> _RaidWarningUI;
  engine::Ref<engine::GameObject> _NexeWaveUI;
  bool _LogUIOn = false;
  engine::Ref<engine::Label> _StageTitleLabel;
  engine::Ref<engine::Label> _StageNameLabel;
  engine::Ref<engine::GameObject> _StageHardModeInfoObj;
  // The double-damage banner; showing it again replays its animation.
  engine::Ref<engine::GameObject> _ZipzoogUI;
  // The potion and skill bar.
  engine::Ref<engine::GameObject> _PotionUI;
  // Children "Lv", "Progress" and "Percent".
  engine::Ref<engine::GameObject> _ExpUIObj;
  engine::Ref<engine::Label> _CurrentLvLabel;
  engine::Ref<engine::Label> _ExpPercentLabel;
  engine::Ref<engine::ProgressBar> _ExpProgress;
  engine::Ref<Player> _MyPlayer;
  // The countdown's blink, found among its label's parents on waking.
  engine::Ref<engine::TweenAlpha> _LateTimeTweenAlpha;
  // Faces "1" (offers the speed-up) and "2" (offers the way back).
  engine::Ref<engine::GameObject> _SpeedUpUI;
  // Icons with a child label "Value" each.
  engine::Ref<engine::GameObject> _BuffIconGrid;
  // On the scene object "LineMgr".
  engine::Ref<engine::LineRenderer> _LineRenderer;
  bool _SetLine = false;
  engine::Ref<engine::GameObject> _FireObj;
  std::vector<engine::Ref<engine::GameObject>> _HideInLatterBoxUI;
  std::vector<engine::Ref<engine::GameObject>> _HideUIInPvp;
  std::vector<engine::Ref<engine::GameObject>> _HideUIInRaid;
  std::vector<engine::Ref<engine::GameObject>> _HideUIInMyFarm;
  std::vector<engine::Ref<engine::GameObject>> _HideUIInDungeon;
  engine::Ref<engine::GameObject> _LetterBoxUI;
  // A progress bar with the child label "HP".
  engine::Ref<engine::GameObject> _MyHpUI;
  engine::Ref<engine::GameObject> _LeagueLoadingObj;
  std::vector<engine::Ref<engine::GameObject>> _UseItemUI;
  // Lines made since the table was last laid out.
  std::int32_t _LogCount = 0;
  // Children "UI/Talk" (the line) and "UI" (the box that slides).
  engine::Ref<engine::GameObject> _DevilTalkUI;
  // The pause button; hidden once the map or the boss is cleared.
  engine::Ref<engine::GameObject> _PauseUI;
  engine::Ref<engine::GameObject> _AutoPlayUI;
  // Faces "On" and "Off".
  engine::Ref<engine::GameObject> _AutoPlayBtn;
  engine::Ref<engine::GameObject> _AutoPlayRunEffect;
  // Children "ItemIcon" (the worn weapon) and "None".
  engine::Ref<engine::Transform> _AttackBtn;
  bool _CheckAttackBtn = false;

  void Awake() override;
  void Start() override;
  void Update() override;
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
  // The hero in play's HP, every frame; a new call takes over from the last.
  void SetMyHpUI();
  void ReloadCharExp();
  // The number of living monsters of the map.
  void ReloadMonsterCount();
  void ShowCombo();
  void ShowStageName(const std::string& StageCode);
  void ShowDungeonFloor(int DungeonFloor);
  void ShowHellMode();
  void ShowBuffValue();
  void ShowLog(MyLogType LogType, const std::string& Text);
  // The texts of the log panel's lines, newest first.
  std::vector<std::string> LogLines() const;
  // Started by name: the banner shows a frame later for 3 s, then fades.
  engine::Routine ShowNextWaveUI();
  engine::Routine ShowWarningUI();
  engine::Routine ShowRaidWarningUI();
  // One of seven devil conversations, a line every 4 s.
  engine::Routine ShowDevilTalk();
  void ShowDamageScreenEffect();
  void ShowZipjoonUI();
  void ShowLetterBox();
  void SetRaidUI();
  void SetPvpUI();
  void ShowLeagueLoading();
  void HideLeagueLoading();
  void ShowLeagueResult(const std::string& sender);
  // The guide line from `From` to `To`, redrawn every frame until HideLine.
  void ShowLine(engine::Transform& To, engine::Transform& From);
  void HideLine();

  // The HUD of "MainScene" under the scene's UI root and its layers.
  static MainUIMgr& Build(engine::GameObject& uiRoot, engine::GameObject& mainUI,
                          engine::GameObject& effectUI, engine::GameObject& worldUI);
  // Joins GetMainUI's order; called once by the start-up.
  static void RegisterMainUI();
  // The league loading cover.
  static void RegisterTemplates();

 private:
  void ShowSpeedUpUI();
  void SetSpeedBtn();
  engine::Routine RunAttackBtn();
  engine::Routine PlayerMoveStop();
  engine::Routine ShowBanner(engine::Ref<engine::GameObject> banner);
  engine::Routine ShowMyHp();
  engine::Routine StartLog(MyLogType LogType, std::string Text);
  engine::Routine LogUIHide();
  engine::Routine AutoSetLine(engine::Ref<engine::Transform> To, engine::Ref<engine::Transform> From);
  // The countdown's label is rewritten only when the second changes.
  std::int32_t shownLateSec_ = -1;
};

}  // namespace qv
