#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/MyCharType.h"
#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"
#include "online/LeaguePlayerList.h"

namespace qv {

class CharData;
class Player;
class ServerEquipItemData;
class ServerPlayer;

// The league arena's spawner ("PlayerMaker" on "Map/LeagueBattle_01", a child per spawn point):
// twenty bots of the player's league level, the own fighter and the others by mode, evened out by
// the league balance, then the start countdown that releases them.
class PlayerMaker : public MyClass {
 public:
  static constexpr const char* kObjectName = "PlayerMaker";
  static constexpr const char* kCountPath = "UI/League/LeagueCount";
  static constexpr int kBotCount = 20;
  static constexpr char kAllyGlyph = 'a';
  static constexpr char kEnemyGlyph = 'e';

  std::vector<engine::Ref<engine::Transform>> _PositionList;
  LeaguePlayerList _LeaguePlayerList;

  void Awake() override;
  void Start() override;

  void AddLeagueDummyPlayer();
  void MakeMyPlayer();
  void MakeAnotherPlayer();
  void MakeMyTeamPlayer(int Count);
  // Attack and defence by the league factors, hit points to the balanced maximum.
  static void SetPVPBalance(CharData& sender);
  // On a free spawn point, within a unit of it, at height 0; the point is used up.
  void SetRandomPos(engine::Transform& sender);
  static std::shared_ptr<ServerEquipItemData> GetServerEquipItemData(const std::string& ItemCode,
                                                                     int Enchant);
  engine::Routine ShowLeagueCountDown();

  // "UI/League/LeagueCount".
  static void RegisterTemplates();

 private:
  // One of the other fighters from a bot's profile.
  Player* MakeFighter(const ServerPlayer& bot, MyCharType type, bool partner);
};

}  // namespace qv
