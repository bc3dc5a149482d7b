#pragma once

#include <cstdint>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace engine {
class Label;
}  // namespace engine

namespace qv {

// The floating "HP +n" over a unit that drank a potion.
class HpLabel : public MyClass {
 public:
  static constexpr const char* kPath = "UI/MainScene/HpLabel_UI";
  static constexpr float kShowSeconds = 1.0f;

  engine::Ref<engine::Label> _Text;

  void SetHpText(std::int32_t sender, engine::GameObject& MyChar);

  static void RegisterTemplates();
};

}  // namespace qv
