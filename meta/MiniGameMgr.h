#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace engine {
class Button;
class Component;
class Label;
class Scene;
}  // namespace engine

namespace qv {

// A best score of a mini-game; best scores live per device in preferences instead.
struct BestMiniGamePoint {
  std::string Nick;
  std::int32_t Point = 0;
};

// The five prizes both mini-games pay: a holder's child "Item" shows one of its five children,
// drawn by weight, and a won prize is granted by its child's name.
class MiniGamePrize {
 public:
  static constexpr std::string_view kCoin = "Coin";
  static constexpr std::string_view kCash = "Cash";
  static constexpr std::string_view kAutoKey = "AutoKey";
  static constexpr std::string_view kBP = "BP";
  static constexpr std::string_view kPotion = "Item_000031";
  static constexpr std::string_view kAutoKeyCode = "Item_000510";
  static constexpr std::string_view kBPCode = "Item_000020";
  static constexpr std::string_view kGetSound = "GetCoin";
  // Tickets per child index, 97 in all.
  static constexpr std::array<int, 5> kWeights = {70, 10, 10, 5, 2};
  // Cash prizes one play may show.
  static constexpr std::int32_t kCashCap = 2;

  // Shows the drawn child of the holder's "Item" (its animator off until the prize is won);
  // returns the shown index, or -1 when the holder has no "Item" with five children.
  static int Draw(engine::GameObject& holder);
  // Grants the prize of that kind (a coin prize pays the number on amountLabel), then plays
  // the collect sound and animation of the prize's "Item". The record is saved at game over.
  static void Grant(std::string_view kind, engine::GameObject& prize, const engine::Label* amountLabel);
  // The whole number of a coin prize's label, every "X" removed; 0 when it holds none.
  static std::int32_t CoinAmount(std::string_view text);
  // A holder's "Item" with the five prize children, each with a label: coin (amount), cash,
  // auto key, battle pass, potion; touchable ones carry a trigger for the line game's walker.
  static engine::GameObject& MakeItem(engine::GameObject& holder, int depth, bool touchable);
};

// What both games' screens share: the points and best labels, the game-over panel with its
// try-again and lobby controls, the wait overlay, and the end of a play.
class MiniGameScreen {
 public:
  struct Parts {
    engine::Label* point = nullptr;
    engine::Label* best = nullptr;
    engine::GameObject* gameOver = nullptr;
    engine::Button* tryAgain = nullptr;  // the game binds its own try-again and lobby operations
    engine::Button* lobby = nullptr;
    engine::GameObject* wait = nullptr;
  };
  static Parts Build(engine::GameObject& ui, int panelDepth);
  // A better best is stored under bestKey and shown; the score goes to the screen's leaderboard,
  // the panel shows, and the record (with the play's prizes) is saved.
  static void GameOver(engine::Component& game, std::int32_t point, std::int32_t& best,
                       std::string_view bestKey, engine::Label* bestLabel, engine::GameObject* panel);
};

// "MiniGame": the scene manager that builds the chosen game's screen, pays for a restart and
// counts the cash prizes of a play.
class MiniGameMgr : public MyClass {
 public:
  static constexpr std::string_view kSceneName = "MiniGame";
  static constexpr std::string_view kLineGame = "LineGame";
  static constexpr std::string_view kDiceGame = "DiceGame";
  static constexpr std::string_view kLineGamePath = "MiniGame/LineGame/LineGameUI";
  static constexpr std::string_view kDiceGamePath = "MiniGame/DiceGame/DiceGameUI";
  static constexpr std::string_view kMusic = "Retro_Game_01";

  static inline engine::Ref<MiniGameMgr> Singleton;
  static inline std::string _MiniGameCode;
  static inline std::int32_t _GetCash = 0;

  engine::Ref<engine::GameObject> _MainUI;
  engine::Ref<engine::Label> _TitleLabel;
  engine::Ref<engine::GameObject> _RestartUI;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The chosen game's screen under _MainUI, its title; saves the key just spent.
  void MakeUI();
  // Another play for a key: the old screen goes, a new one comes.
  void Restart();

  static void Build(engine::Scene& scene);
  static void RegisterScene();
};

// The mini-game list of the lobby's portal menu: one entry per game, named by its code.
class MiniGameList : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/MiniGameUI/MinigameList";
  // Spends a key and loads the game; without a key only the red "NoKey_01".
  void TouchGameList(engine::GameObject* entry);
  void TouchClose();
  static void RegisterTemplates();
};

// A list entry's number: its place among its siblings, from 1, and ".".
class MiniGameSlot : public MyClass {
 public:
  engine::Ref<engine::Label> _NumLabel;
  void Start() override;
  void ShowNum();
};

}  // namespace qv
