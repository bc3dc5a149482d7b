/*
 * Registers the lobby, league and raid lobby scenes; their classes come from the online folder.
 */
#include "app/GameStartup.h"
#include "online/LeagueScene.h"
#include "online/LobbyScene.h"
#include "online/RaidLobbyMgr.h"

namespace qv {

void GameStartup::RegisterLobby() {
  LobbyScene::RegisterScene();
  LeagueScene::RegisterScene();
  RaidLobbyMgr::RegisterScene();
}

}  // namespace qv
