#pragma once

#include "core/MyClass.h"
#include "engine/object/Ref.h"

namespace qv {

// Places the active character's still model, never attacking, inside its screen's holder.
class MakeCharInUI : public MyClass {
 public:
  engine::Ref<engine::GameObject> _Target;

  void Start() override;

  // The model of the worn skin made in the holder as a still, harmless player unit; null when
  // there is no active character or no model.
  static engine::GameObject* MakeModel(engine::GameObject& holder, const char* who);
};

}  // namespace qv
