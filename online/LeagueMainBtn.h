#pragma once

#include "core/MyClass.h"
#include "engine/object/Ref.h"

namespace qv {

// The league scene's buttons: information, town, battle (the league loadout), inventory and
// the ranking.
class LeagueMainBtn : public MyClass {
 public:
  engine::Ref<engine::GameObject> _MyInventory;

  void ShowLeagueInfoUI();
  void GotoLobby();
  void ShowLeagueBattleUI();
  // The first press makes the inventory; later presses hide or show it.
  void ShowMyInventory();
  void ShowAllRankUI();
};

}  // namespace qv
