#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/AsyncOperation.h"
#include "engine/scene/SceneManager.h"

namespace engine {

class ObjectRegistry;

// The scene builders of an engine and the one pending switch. A request is honoured at the end
// of a frame (an asynchronous one reports progress over a few frames first): the old scene's
// objects are destroyed, then the new scene is built and every Awake runs before any Start.
class SceneSwitcher {
 public:
  explicit SceneSwitcher(ObjectRegistry& objects) : objects_(objects) {}

  void Register(std::string name, SceneManager::Builder builder);
  bool Exists(std::string_view name) const;
  // Refused (with a log line, done at once) for an unknown scene or while a switch is pending.
  AsyncOperation Request(std::string name, bool async);
  bool Pending() const { return pending_; }
  // The frame's switch step.
  void Run();

 private:
  ObjectRegistry& objects_;
  std::map<std::string, SceneManager::Builder, std::less<>> builders_;
  bool pending_ = false;
  std::string pendingScene_;
  std::shared_ptr<AsyncOperation::State> pendingState_;
  bool async_ = false;
};

}  // namespace engine
