#include <string>

#include "app/GameStartup.h"
#include "core/FirstCharData.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Settings.h"
#include "engine/ui/UiRoot.h"

namespace qv {

namespace {

constexpr std::string_view kLobbyScene = "LobbyScene";

// The new game's start values are content of the lobby; without them a new game starts with
// the component's defaults.
void ReadStartValues(FirstCharData& first) {
  const std::filesystem::path file = engine::Settings::DataDir() / FirstCharData::kStartValuesFile;
  std::string error;
  if (!first.ReadStartValues(file, error)) {
    engine::Log::Error("Lobby: the new game's start values in " + file.string() + " do not read (" + error +
                       "); a new game starts with none");
  }
}

// The lobby as far as its screens exist: the UI root, the record owner (which loads the saved
// record, or keeps a fresh one) and the new game for a player who never started one.
void BuildLobbyScene(engine::Scene&) {
  engine::UiRoot::Create("UI Root");
  engine::GameObject::Create("UserMgr").AddComponent<UserMgr>();
  ReadStartValues(engine::GameObject::Create("FirstCharData").AddComponent<FirstCharData>());
}

}  // namespace

void GameStartup::RegisterLobby() {
  engine::SceneManager::Register(std::string(kLobbyScene), BuildLobbyScene);
}

}  // namespace qv
