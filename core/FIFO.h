#pragma once

#include <string_view>

#include "core/FIFOType.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"

namespace qv {

// The full-screen fade overlay ("UI/FIFO"): a fade-in panel that clears itself after a second,
// or a fade-out panel that stays until something removes it.
class FIFO : public engine::Component {
 public:
  static constexpr std::string_view kPath = "UI/FIFO";
  static constexpr float kFadeInSeconds = 1.0f;

  FIFOType _Type = FIFOType::FadeIn;
  engine::Ref<engine::GameObject> _FI;
  engine::Ref<engine::GameObject> _FO;

  // Lets touches pass through the overlay.
  void SetScreenTouch();

  void Start() override;

  static void RegisterTemplates();
};

}  // namespace qv
