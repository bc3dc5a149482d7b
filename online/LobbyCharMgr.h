#pragma once

#include <vector>

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace qv {

// The active hero walking about the town, rebuilt whenever the hero or its look changes.
class LobbyCharMgr : public MyClass {
 public:
  static constexpr const char* kObjectName = "CharMgr";
  static constexpr float kMoveTime = 0.5f;

  std::vector<engine::Ref<engine::Transform>> _PosList;
  engine::Ref<engine::GameObject> _Char;

  void Start() override;
  void ReloadCharObj();
  // The town's manager, when the lobby is loaded.
  static LobbyCharMgr* Find();

 private:
  engine::Routine SetChar();
};

}  // namespace qv
