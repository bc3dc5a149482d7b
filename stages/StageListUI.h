#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class CenterOnChild;
class Grid;
class Label;
class ScrollView;
}  // namespace engine

namespace qv {

class StageSlot;

// The adventure stage list: three difficulty tabs, a button per theme and a slot per stage of
// the shown theme, centred on the stage the player is likely to play next.
class StageListUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/StageListUI/StageListUI";
  static constexpr std::string_view kMonsterBookPath = "UI/Lobby/MonsterBookUI";
  static constexpr std::string_view kThemeSound = "Potal_01";
  static constexpr int kNormalOffset = 100;
  static constexpr int kHardOffset = 1000;

  // Stage last entered from the list, and the theme to open on next; both outlive the screen.
  static inline std::string _LastSelectStageCode;
  static inline std::string _ThemeCode;

  int _CurrentThemeCode = 0;
  std::string _CurrentLevel;
  bool _UseAutoPlayKey = false;
  bool _CheckViewStory = false;
  engine::Ref<StageSlot> _LastOpenStage;
  engine::Ref<StageSlot> _DeliveryStage;

  engine::Ref<engine::Grid> _StageList;
  engine::Ref<engine::GameObject> _SelectLevelObj;
  // Easy, Normal, Hard.
  std::vector<engine::Ref<engine::GameObject>> _LvBtn;
  engine::Ref<engine::GameObject> _NormalMode;
  engine::Ref<engine::GameObject> _HardMode;
  engine::Ref<engine::Label> _AutoPlayKey;
  engine::Ref<engine::GameObject> _AutoPlayKeyCheckObj;
  engine::Ref<engine::GameObject> _ViewStoryCheckObj;
  engine::Ref<engine::GameObject> _AutoPlayKeyHere;
  engine::Ref<engine::GameObject> _KeyEffect;
  engine::Ref<engine::GameObject> _BlockUI;
  engine::Ref<engine::GameObject> _ThemeBestCharPos;

  void Start() override;

  void TouchThemeBtn(engine::GameObject* sender);
  void TouchThemeLevelBtn(engine::GameObject* sender);
  void TouchAutoPlayKey();
  void TouchViewStory();
  void ReloadAutoPlayKey();
  void ReloadStageLevel();
  void ShowMonsterBookUI();
  void TouchClose();
  void ShowStageList(int theme);

  // The theme the list opens on, from the record's new stages and the last entry.
  static int OpeningTheme();
  // "Easy", "Normal" or "Hard" of a theme number.
  static std::string_view LevelOf(int theme);

  // One entry routine at a time for all slots: a second touch while one runs is ignored.
  bool EntryRunning() const { return entry_.IsRunning(); }
  void SetEntry(engine::RoutineHandle entry) { entry_ = std::move(entry); }

  static void RegisterTemplates();

 private:
  void ShowAutoPlayKeyHint();
  void ShowViewStoryMark();
  engine::Routine IE_Center();
  engine::RoutineHandle entry_;
  engine::Ref<engine::ScrollView> scroll_;
  engine::Ref<engine::CenterOnChild> center_;
};

}  // namespace qv
