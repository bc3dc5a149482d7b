#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "online/ServerPlayer.h"

namespace engine {
class Transform;
}  // namespace engine

namespace qv {

// The other players of the town: each lobby visit fetches a few published profiles from the
// game server and places them as wandering characters with their comment and a name button;
// from the second visit of a run on, each visit also publishes the player's own profile.
class LobbyAnotherPlayerMgr : public MyClass {
 public:
  static constexpr std::string_view kObjectName = "AnotherPlayerMgr";
  static constexpr std::string_view kGetPath = "/QV/Get_LobbyPlayer_01.php";
  static constexpr std::string_view kGetUniquePointPath = "/QV/Get_LobbyPlayer_UniquePoint_01.php";
  static constexpr std::string_view kSetPath = "/QV/Set_LobbyPlayer_01.php";
  static constexpr std::string_view kFigurePrefix = "Character/MyChar/";
  static constexpr int kCount = 4;
  static constexpr float kMoveTime = 5.0f;
  // A reply is the server's word: at most this many records are read, and at most kCount
  // players placed.
  static constexpr std::size_t kMaxRecords = 32;

  // Set by the first lobby visit of the run; from then on each visit publishes.
  static inline bool _Check = false;

  std::vector<engine::Ref<engine::Transform>> _PosList;

  void Start() override;
  // Starts the publish routine.
  void SetPlayerDataToServer();

  // The profiles of a reply to place, in the shuffled order (draws of the town's own source): readable, not the player's own,
  // and on the filtered path stronger than half the player's power or let in by a coin toss.
  // A record without a readable profile is skipped with a log line.
  static std::vector<std::shared_ptr<ServerPlayer>> ChoosePlayers(std::string_view body, bool filtered,
                                                                  float myPoint, std::string_view ownId);
  // The walker of one profile and its name button; null when the figure is not in the game.
  engine::GameObject* MakeAnotherChar(std::shared_ptr<ServerPlayer> player);

 private:
  engine::Routine GetPlayerData();
  engine::Routine SetPlayerData();
};

}  // namespace qv
