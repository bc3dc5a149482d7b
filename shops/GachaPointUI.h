#pragma once

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class Label;
class ProgressBar;
}  // namespace engine

namespace qv {

// The gacha scene's point bar; it shows nothing of its own.
class GachaPointUI : public engine::Component {
 public:
  engine::Ref<engine::ProgressBar> _Progress;
  engine::Ref<engine::Label> _ValueLabel;

  void ShowProgress() {}
  void TouchGoldBox() {}
};

}  // namespace qv
