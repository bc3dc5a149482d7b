#pragma once

namespace qv {

// The short-lived effects the item rules show, each removing itself.
class ItemEffects {
 public:
  // Seconds the automatic-renewal effect stays on screen.
  static constexpr float kAutoBuffEffectSeconds = 1.5f;

  static void RegisterTemplates();
};

}  // namespace qv
