#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: its name and its root objects in order.
class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  const std::vector<GameObject*>& RootObjects() const { return roots_; }
  int RootCount() const { return static_cast<int>(roots_.size()); }

 private:
  friend class ObjectRegistry;
  std::string name_;
  std::vector<GameObject*> roots_;
};

}  // namespace engine
