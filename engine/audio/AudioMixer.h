#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The mixer's snapshots (named mixes such as a muffled one under a dialog). One is current;
// a transition blends to another over real seconds.
class AudioMixer {
 public:
  // The first snapshot registered is current until a transition.
  static void RegisterSnapshot(std::string name);
  static bool HasSnapshot(std::string_view name);
  // An unknown name logs a warning and changes nothing.
  static void TransitionTo(std::string_view name, float seconds);
  // The snapshot being reached (the last transition's target), "" when none is registered.
  static std::string CurrentSnapshot();
  // 0..1 of the running transition; 1 when none runs.
  static float TransitionProgress();
  static std::vector<std::string> Snapshots();
};

}  // namespace engine
