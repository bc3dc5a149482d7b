#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Scene;

// Progress of an asynchronous scene load. co_await it in a routine to wait for the switch.
class AsyncOperation {
 public:
  struct State {
    float progress = 0.0f;
    bool done = false;
  };
  AsyncOperation() = default;
  explicit AsyncOperation(std::shared_ptr<State> state) : state_(std::move(state)) {}

  // 0 when requested, 1 when the switch happens.
  float Progress() const { return state_ ? state_->progress : 0.0f; }
  // True once the new scene is built (a refused request is done at once).
  bool IsDone() const { return !state_ || state_->done; }
  bool IsReady() const { return IsDone(); }

 private:
  std::shared_ptr<State> state_;
};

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
