#pragma once

#include <string_view>

namespace qv {

// Screens and scenes that buttons open may belong to parts of the game not in this build yet:
// such a press logs one warning naming what is missing and changes nothing.
class ScreenCheck {
 public:
  // True when the template exists; otherwise the warning from `who`.
  static bool TemplateReady(std::string_view path, std::string_view who);
  // True when the scene is registered; otherwise the warning from `who`.
  static bool SceneReady(std::string_view scene, std::string_view who);
};

}  // namespace qv
