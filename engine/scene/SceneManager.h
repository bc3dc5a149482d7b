#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/AsyncOperation.h"

namespace engine {

class GameObject;
class Scene;

// Scenes of the current engine.
class SceneManager {
 public:
  // Builds the scene's objects; they land in the new scene, and their Awakes run after the
  // builder returns, all of them before any Start.
  using Builder = std::function<void(Scene&)>;

  static void Register(std::string name, Builder builder);
  static bool Exists(std::string_view name);
  // Switches at the end of this frame: the old scene's objects are destroyed (OnDestroy runs,
  // persistent objects alive), then the new scene is built. A second request before the switch
  // is ignored with a log line.
  static void LoadScene(std::string name);
  // Reports progress over a few frames, then switches at the end of a frame.
  static AsyncOperation LoadSceneAsync(std::string name);
  static Scene& GetActiveScene();
  // The scene of objects that survive scene switches.
  static Scene& PersistentScene();
  static bool IsSwitchPending();
};

// Keeps the object's root alive across scene switches.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
