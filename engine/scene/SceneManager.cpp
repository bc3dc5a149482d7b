/*
 * Forwards static scene calls to the engine that is current at the moment of the call, so no scene
 * state is kept here. Both kinds of load go through the same Request and differ only in its async
 * flag.
 */
#include "engine/scene/SceneManager.h"

#include "engine/object/GameObject.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"

namespace engine {

void SceneManager::Register(std::string name, Builder builder) {
  Engine::Current().Scenes().Register(std::move(name), std::move(builder));
}

bool SceneManager::Exists(std::string_view name) { return Engine::Current().Scenes().Exists(name); }

void SceneManager::LoadScene(std::string name) { Engine::Current().Scenes().Request(std::move(name), false); }

AsyncOperation SceneManager::LoadSceneAsync(std::string name) {
  return Engine::Current().Scenes().Request(std::move(name), true);
}

Scene& SceneManager::GetActiveScene() { return Engine::Current().ActiveScene(); }

Scene& SceneManager::PersistentScene() { return Engine::Current().PersistentScene(); }

bool SceneManager::IsSwitchPending() { return Engine::Current().Scenes().Pending(); }

// A null object is ignored before the current engine is looked up.
void DontDestroyOnLoad(GameObject* object) {
  if (object) Engine::Current().Objects().MakePersistent(*object);
}

}  // namespace engine
