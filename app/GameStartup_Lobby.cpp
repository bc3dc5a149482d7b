#include "app/GameStartup.h"
#include "online/LeagueScene.h"
#include "online/LobbyScene.h"

namespace qv {

void GameStartup::RegisterLobby() {
  LobbyScene::RegisterScene();
  LeagueScene::RegisterScene();
}

}  // namespace qv
