#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Grid;
class Label;
}  // namespace engine

namespace qv {

// A prize holder of the dice game's queue: it draws its prize when it is made.
class RewardItem : public MyClass {
 public:
  void Awake() override;
};

// High or low with two pairs of ten-sided dice: a won turn scores and pays the next prize of a
// queue of ten, a draw repeats the turn, a lost turn ends the play.
class DiceGameUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "MiniGame/DiceGame/DiceGameUI";
  static constexpr std::string_view kRewardPath = "MiniGame/DiceGame/RewardItem";
  static constexpr std::string_view kBestKey = "DiceGameBest";
  static constexpr std::string_view kUp = "Up";
  static constexpr int kQueueLength = 10;
  static constexpr int kFaces = 10;

  std::array<engine::Ref<engine::GameObject>, 2> _EnemyDice;
  std::array<engine::Ref<engine::GameObject>, 2> _MyDice;
  engine::Ref<engine::Label> _EnemyDiceNumLabel;
  engine::Ref<engine::Label> _MyDiceNumLabel;
  engine::Ref<engine::GameObject> _ResultObj;
  std::int32_t _EnemyDiceValue = 0;
  std::int32_t _MyDiceValue = 0;
  engine::Ref<engine::GameObject> _LockObj;
  bool _IsUp = false;
  engine::Ref<engine::Label> _PointLabel;
  std::int32_t _Point = 0;
  engine::Ref<engine::Label> _LocalBestLabel;
  std::int32_t _LocalBestPoint = 0;
  engine::Ref<engine::Grid> _RewardList;
  engine::Ref<engine::GameObject> _GameOverUI;

  void Start() override;

  // The bet control: "Up" bets high, any other bets low.
  void TouchBtn(engine::GameObject* control);
  void TouchTryAgain();
  void GotoLobby();

  void GameStart();
  void CheckResult();
  void GameOver();
  void MakeRewardSlot();

  engine::Routine ShowEnemyDice(std::int32_t total);
  engine::Routine ShowMyDice(std::int32_t total);
  engine::Routine RollingMyDice();
  engine::Routine Draw();
  engine::Routine Win();
  engine::Routine Lose();
  engine::Routine GetReward();

  // The two faces (each 0 to 9) a total shows; totals are clamped to 2..20 for the show.
  static std::array<int, 2> FacesOf(std::int32_t total);
  static std::int32_t ShownTotal(std::int32_t total);

  static void RegisterTemplates();

 private:
  void ShowBest();
  void ShowPoint();
  void SetBetMarks(bool up, bool low);
  void ShowFaces(const std::array<engine::Ref<engine::GameObject>, 2>& dice, std::array<int, 2> faces);
  static void HideFaces(const std::array<engine::Ref<engine::GameObject>, 2>& dice);
};

}  // namespace qv
