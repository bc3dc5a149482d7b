#include "app/GameStartup.h"
#include "online/LobbyScene.h"
#include "online/RaidLobbyMgr.h"

namespace qv {

void GameStartup::RegisterLobby() {
  LobbyScene::RegisterScene();
  RaidLobbyMgr::RegisterScene();
}

}  // namespace qv
