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
}  // namespace engine

namespace qv {

class Player;

// The battle HUD: three layers under which other screens create their widgets, the stage
// title, the battle log and the auto-play switch.
class MainUIMgr : public engine::Component {
 public:
  static constexpr int kLogLines = 4;

  static engine::Ref<MainUIMgr> Singleton;

  // Full screens.
  engine::Ref<engine::GameObject> _MainUI;
  // Overlays, bubbles, banners, fades.
  engine::Ref<engine::GameObject> _EffectUI;
  // Widgets that follow world objects.
  engine::Ref<engine::GameObject> _WorldUI;
  // The double-damage banner; showing it again replays its animation.
  engine::Ref<engine::GameObject> _ZipzoogUI;
  engine::Ref<engine::GameObject> _LetterBox;
  // The red screen flash of a hit on the own side; showing it again replays it.
  engine::Ref<engine::GameObject> _DamageUI;
  // The potion and skill bar.
  engine::Ref<engine::GameObject> _PotionUI;
  // The pause button; hidden once the map or the boss is cleared.
  engine::Ref<engine::GameObject> _PauseUI;
  // Banners: their fade-out is an alpha tween left disabled until the banner has shown.
  engine::Ref<engine::GameObject> _NexeWaveUI;
  engine::Ref<engine::GameObject> _WarningUI;
  engine::Ref<engine::Label> _MonsterCountLabel;
  engine::Ref<engine::Label> _StageNameLabel;
  engine::Ref<engine::Label> _LogLabel;
  engine::Ref<Player> _MyPlayer;
  // Hidden in the tower dungeon.
  std::vector<engine::Ref<engine::GameObject>> _HideUIInDungeon;

  void Awake() override;
  void OnDestroy() override;

  void ShowZipjoonUI();
  void ShowDamageScreenEffect();
  void HidePotionUI();
  // The own character steers itself (its AI on) or follows the hand.
  void SetAutoPlayMode(bool on);
  // The auto-play button: the choice holds for the rest of the run.
  void TouchAutoPlayBtn();
  // "1": speed-up (time scale 1.8); "0": normal speed.
  void SetGameSpeed(const std::string& speed);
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

  // Joins GetMainUI's order; called once by the start-up.
  static void RegisterMainUI();

 private:
  engine::Routine ShowBanner(engine::Ref<engine::GameObject> banner);
  std::deque<std::string> log_;
};

}  // namespace qv
