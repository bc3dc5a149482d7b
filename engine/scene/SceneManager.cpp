#include "engine/scene/SceneManager.h"

#include "engine/object/GameObject.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"

namespace engine {

void SceneManager::Register(std::string name, Builder builder) {
  Engine::Current().sceneBuilders_[std::move(name)] = std::move(builder);
}

bool SceneManager::Exists(std::string_view name) {
  Engine& engine = Engine::Current();
  return engine.sceneBuilders_.find(name) != engine.sceneBuilders_.end();
}

void SceneManager::LoadScene(std::string name) { Engine::Current().RequestScene(std::move(name), false); }

AsyncOperation SceneManager::LoadSceneAsync(std::string name) {
  return Engine::Current().RequestScene(std::move(name), true);
}

Scene& SceneManager::GetActiveScene() { return Engine::Current().ActiveScene(); }

Scene& SceneManager::PersistentScene() { return Engine::Current().PersistentScene(); }

bool SceneManager::IsSwitchPending() { return Engine::Current().switchPending_; }

void DontDestroyOnLoad(GameObject* object) {
  if (object) Engine::Current().MakePersistent(*object);
}

}  // namespace engine
