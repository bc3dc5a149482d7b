#pragma once

#include <cstdint>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/Ref.h"

namespace engine {
class Label;
class ProgressBar;
class Sprite;
}  // namespace engine

namespace qv {

// The league information screen ("UI/League/LeagueInfoUI"): level, emblem, experience, wins,
// losses, win ratio and rank point; titles unlocked one after another for coins and the one shown
// chosen among them; a paid reset of the season's wins and losses.
class LeagueInfoUI : public MyClass {
 public:
  static constexpr const char* kPath = "UI/League/LeagueInfoUI";
  static constexpr std::string_view kRewardInfoPath = "UI/League/LeagueRewardInfoUI";
  static constexpr std::string_view kChooseEffectPath = "Effect/LobbyScene/WhiteEffect_02";
  static constexpr std::int32_t kResetWinCost = 10;

  engine::Ref<engine::ProgressBar> _ExpProgressBar;
  engine::Ref<engine::Label> _ExpPercentLabel;
  engine::Ref<engine::Label> _ExpDetailLabel;
  engine::Ref<engine::Label> _WinCount;
  engine::Ref<engine::Label> _LoseCount;
  engine::Ref<engine::Label> _BattlePercent;
  engine::Ref<engine::Label> _TitleLabel;
  std::int32_t _AddTitleCost = 0;
  // With the child labels "UI/Title" and "UI/Cost".
  engine::Ref<engine::GameObject> _AddTitleUI;
  engine::Ref<engine::Label> _TitleCountLabel;
  engine::Ref<engine::Label> _RankPointLabel;
  engine::Ref<engine::Label> _LeagueNameLabel;
  engine::Ref<engine::Sprite> _LeagueIcon;
  std::int32_t _CurrentTitleIndex = -1;

  void Start() override;

  void TouchAddTitle();
  void ShowTitleChangeUI();
  // ">" the next unlocked title, any other object the previous one.
  void TouchChangeTitle(engine::GameObject* arrow);
  void SetLeagueTitle();
  void HideAddTitleUI();
  void TouchResetWinCount();
  void TouchLeagueInfo();
  void TouchClose();

  static void RegisterTemplates();

 private:
  void ComputeTitleCost();
  void ShowWinCount();
  void ShowExp();
  void ShowTitle();
  void ShowTitleCount();
  void ShowPanelTitle();
  void ShowLevel();
};

}  // namespace qv
