#include "app/GameStartup.h"

#include "core/ConfigScript.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Localization.h"
#include "engine/scene/SceneManager.h"
#include "tables/TableRegistry.h"
#include "tables/TableStore.h"

namespace qv {

bool GameStartup::LoadContent(const std::filesystem::path& dataDir) {
  engine::Localization::Load(dataDir / engine::Localization::kFolder);
  return TableStore::Load(dataDir);
}

void GameStartup::Register() {
  RegisterCore();
  RegisterBattle();
  RegisterCombat();
  RegisterStages();
  RegisterLobby();
  RegisterItems();
  RegisterShops();
  RegisterMeta();
#ifdef QV_DEV_TOOLS
  RegisterDev();
#endif
}

void GameStartup::MakePersistentObjects() {
  // The registry wakes here with the loaded tables, before any scene's first reader; its
  // fields stay set for the rest of the run.
  engine::GameObject& registry = engine::GameObject::Create("TableRegistry");
  registry.AddComponent<TableRegistry>();
  engine::DontDestroyOnLoad(&registry);
  // Applied once, on the first frame: the screen stays awake and renders 520 wide.
  engine::GameObject& config = engine::GameObject::Create("ConfigScript");
  config.AddComponent<ConfigScript>();
  engine::DontDestroyOnLoad(&config);
}

bool GameStartup::Start(const std::filesystem::path& dataDir) {
  if (!LoadContent(dataDir)) return false;
  Register();
  MakePersistentObjects();
  engine::SceneManager::LoadScene(std::string(kFirstScene));
  return true;
}

}  // namespace qv
