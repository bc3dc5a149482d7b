#pragma once

#include <functional>

namespace engine {

// Statics that outlive scenes (singletons, table fields, battle options) register a reset here,
// so every test starts from the state a fresh process would have.
class StaticReset {
 public:
  // Returns true so a registration can initialise a static bool at namespace scope.
  static bool Register(std::function<void()> reset);
  static void RunAll();
};

}  // namespace engine
