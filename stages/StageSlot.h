#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "stages/DeliveryData.h"
#include "stages/StageData.h"
#include "stages/StageType.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace qv {

class StageListUI;

// One stage of the stage list: open, new or delivery state, its danger gauge and rewards; the
// button sweeps it, enters its delivery mission or walks the entry checks into the battle.
class StageSlot : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/StageListUI/StageSlot";
  static constexpr std::string_view kSweepTicket = "Item_000510";
  // A gauge at least this full on an easy Normal stage asks before entering.
  static constexpr float kWarningGauge = 0.825f;

  StageType _StageType = StageType::Normal;
  std::string _StageCode;
  // The request built when the slot is filled; entering hands over this very object.
  std::shared_ptr<StageData> _StageData;
  bool _isOpen = false;
  bool _isNewStage = false;
  bool _isDeliveryStage = false;
  std::shared_ptr<DeliveryData> _DeliveryData;

  engine::Ref<engine::Label> _StageCodeName;
  engine::Ref<engine::Label> _StageName;
  engine::Ref<engine::Label> _ExpLabel;
  engine::Ref<engine::Label> _BPLabel;
  engine::Ref<engine::GameObject> _Lock;
  engine::Ref<engine::GameObject> _Theme;
  engine::Ref<engine::GameObject> _NormalUI;
  engine::Ref<engine::Button> _Btn;

  void SetStageCode(std::string StageCode);
  void ShowStageLevel();
  void TouchBtn();

  // The bar of the gauge as drawn last (0 before the first draw or on a locked slot).
  float Gauge() const { return gauge_; }
  // max(min(m / h / 0.6, 1), 0.1); a hero with no battle point counts as outmatched (1).
  static float GaugeValue(int monsterPoint, int heroPoint);
  // The average attack and defence of every wave entry of the maps, read as the gauge reads
  // them; false when no entry names a monster.
  static bool AverageMonster(const std::vector<std::string>& mapCodes, int& atk, int& def);
  // The battle point of the average monster of the maps against the current hero's, as a bar.
  static float StageGauge(const std::vector<std::string>& mapCodes);
  // The easy-stage danger warning.
  static bool NeedsWarning(int theme, StageType type, float gauge);
  // The theme number of a stage code ("Stage_103_7_1" -> 103; 0 when it has none).
  static int ThemeOf(std::string_view stageCode);
  static int StageOf(std::string_view stageCode);

  static void RegisterTemplates();

 private:
  void ShowOpenState();
  void EnterDelivery();
  void StartSweep();
  engine::Routine IE_Enter();
  void Enter();

  engine::Ref<StageListUI> list_;
  float gauge_ = 0.0f;
};

}  // namespace qv
