#pragma once

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace qv {

// The lobby's crafting badge: how far the BP stones held cover the pending recipe. Below a full
// cover it hides itself 10 s after each refresh.
class CheckMakeItem : public MyClass {
 public:
  static constexpr float kFirstCheckSeconds = 0.25f;
  static constexpr float kHideSeconds = 10.0f;

  static inline engine::Ref<CheckMakeItem> Singleton;

  // The badge; its child "Value" carries the percent label.
  engine::Ref<engine::GameObject> _MakeItemAlert;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void CheckMakeItemAlert();
  engine::Routine HideObj(engine::Ref<engine::GameObject> target);

  // The badge's parts on parent (the lobby's blacksmith button).
  static CheckMakeItem& AddTo(engine::GameObject& parent);

 private:
  engine::Routine FirstCheck();
};

}  // namespace qv
