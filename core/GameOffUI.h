#pragma once

#include "core/MyClass.h"
#include "engine/object/Ref.h"

namespace qv {

// The quit dialog ("UI/GameOffUI") the back key opens anywhere: confirming ends the game.
class GameOffUI : public MyClass {
 public:
  static constexpr const char* kPath = "UI/GameOffUI";
  static inline engine::Ref<GameOffUI> SingleTon;

  void Awake() override;
  void OnDestroy() override;

  void GameOff();
  void DestroyUI();

  static void RegisterTemplates();
};

}  // namespace qv
