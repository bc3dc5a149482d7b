#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
class Label;
class ProgressBar;
}  // namespace engine

namespace qv {

class StageData;

// The sweep of a cleared stage for one ticket: its experience, its BP stones and a share of the
// coins its monsters would drop, without a fight. Made by the stage list; the opening tween runs
// the sweep when it has finished.
class AutoPlayUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/StageListUI/AutoPlayUI";
  static constexpr std::string_view kTicketCode = "Item_000510";
  static constexpr std::string_view kBPStoneCode = "Item_000020";
  static constexpr float kShakePower = 0.1f;
  static constexpr float kShakeSeconds = 1.0f;
  static constexpr float kOpenSeconds = 0.3f;

  std::shared_ptr<StageData> _StageData;
  engine::Ref<engine::GameObject> _LevelUpObj;
  engine::Ref<engine::Label> _LevelLabel;
  engine::Ref<engine::Label> _RewardExpLabel;
  engine::Ref<engine::Label> _ExpPercentLabel;
  engine::Ref<engine::ProgressBar> _ExpProgressBar;
  engine::Ref<engine::GameObject> _RewardUI;
  engine::Ref<engine::Label> _GetBPLabel;
  engine::Ref<engine::ProgressBar> _BPProgressBar;
  engine::Ref<engine::Label> _BPProgressValue;
  engine::Ref<engine::Label> _CurrentBP;
  engine::Ref<engine::GameObject> _MakeItemInfo;
  engine::Ref<engine::Label> _GetCoinLabel;
  engine::Ref<engine::GameObject> _MaxBPEffect;
  std::string _StageCode;

  // The stage list's call, right after making the screen: the stage's first map code.
  void SetStageCode(std::string_view StageCode);
  // Shakes the widget camera as the screen comes in.
  void Start() override;

  // The sweep, once per screen: a ticket, then the rewards; without a ticket the screen closes.
  void ShowUI();
  void ShowCharInfo();
  void GetCoin();
  void ShowGetBP();
  void ShowCurrentMakeItemInfo();
  void ReloadStageList();
  void DestroyUI();

  static void RegisterTemplates();

 private:
  bool swept_ = false;
};

}  // namespace qv
