#pragma once

#include "engine/object/Component.h"

namespace qv {

// A post-effect object that the player's "PostEffect" setting switches off when it is made.
class MyPostEffect : public engine::Component {
 public:
  void Awake() override;
};

}  // namespace qv
