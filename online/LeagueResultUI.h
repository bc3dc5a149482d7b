#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
class Label;
class Sprite;
class Transform;
}  // namespace engine

namespace qv {

class League_DbRow;

// The league result screen ("UI/League/LeagueResultUI"): stops the fighters, scores the battle
// into the league record (the start of the battle already booked a loss), moves the level one
// step, shows level, experience and counts, saves, and after its countdown leaves for the league
// scene. Only the first outcome of a match counts: a second screen made while one is up removes
// itself at once.
class LeagueResultUI : public MyClass {
 public:
  static constexpr const char* kPath = "UI/League/LeagueResultUI";
  static constexpr std::string_view kLeagueScene = "LeagueScene";
  static constexpr int kStreakCap = 20;
  static constexpr int kBonusCap = 15;

  static bool _CheckResultUI;
  // [0] the experience panel "UI/Win", [1] the win title.
  std::vector<engine::Ref<engine::GameObject>> _WinUI;
  // [0] the experience panel "UI/Lose", [1] the loss title.
  std::vector<engine::Ref<engine::GameObject>> _LoseUI;
  // A progress bar with the labels "Percent" and "Detail".
  engine::Ref<engine::GameObject> _Exp;
  // The labels "Win", "Lose" and "RankPoint".
  engine::Ref<engine::GameObject> _WinCount;
  bool _isWin = false;
  engine::Ref<engine::Sprite> _LeagueRankIcon;
  engine::Ref<engine::Label> _LeagueName;
  engine::Ref<engine::Label> _CountLabel;
  // Seconds before the automatic exit.
  std::int32_t _Count = 10;
  engine::Ref<engine::Label> _BonusLabel;
  // "win" or "lose", set by the battle scene before the screen starts.
  std::string _Result;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void SetResult(const std::string& result) { _Result = result; }
  void TouchExit();

  static void RegisterTemplates();

 private:
  void StopFighters();
  // The experience of this battle from the row of the level it was fought at.
  void GiveExp(const League_DbRow& row);
  void ShowRecord();
  engine::Routine CountDown();
  // The label at that path under the transform (a warning when there is none).
  static void SetLabel(engine::Transform& under, std::string_view path, std::string text);

  bool ownsFlag_ = false;
  bool leaving_ = false;
};

}  // namespace qv
