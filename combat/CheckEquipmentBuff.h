#pragma once

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace qv {

// The lobby's blessing badge: on while any worn piece has its blessing used up. It checks once
// shortly after the lobby starts; afterwards only the blessing dialog refreshes it.
class CheckEquipmentBuff : public MyClass {
 public:
  static constexpr float kFirstCheckSeconds = 0.5f;

  static inline engine::Ref<CheckEquipmentBuff> Singleton;

  engine::Ref<engine::GameObject> _AlertObj;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void CheckBuffDone();

  // The badge's parts on the button it marks (the lobby's inventory button).
  static CheckEquipmentBuff& AddTo(engine::GameObject& button);

 private:
  engine::Routine FirstCheck();
};

}  // namespace qv
