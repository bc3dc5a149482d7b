#pragma once

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace qv {

// The tower lobby's screen. Lobby screens that must keep still while it is open (the mail
// badge) read its live instance.
class DungeonUI : public engine::Component {
 public:
  static inline engine::Ref<DungeonUI> Singleton;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace qv
