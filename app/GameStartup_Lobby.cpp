#include "app/GameStartup.h"
#include "online/LobbyScene.h"

namespace qv {

void GameStartup::RegisterLobby() { LobbyScene::RegisterScene(); }

}  // namespace qv
