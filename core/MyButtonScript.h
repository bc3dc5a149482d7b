#pragma once

#include <string>

#include "engine/object/Component.h"

namespace engine {
class GameObject;
}

namespace qv {

// Button handlers that open a screen template; the button passes the template path.
class MyButtonScript : public engine::Component {
 public:
  // An instance of the template under parent (the scene root when none).
  void MakePrefabs(const std::string& templatePath, engine::GameObject* parent);
  // An instance under the current UI root; then the given object (when any) is destroyed.
  void MakePrefabsToMainUIWithDestroyUI(const std::string& templatePath, engine::GameObject* toDestroy);
};

}  // namespace qv
