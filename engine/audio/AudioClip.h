#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A sound by name with its length in seconds. Clips are names only: the catalogue of the
// current engine knows which exist (the game registers them at start-up).
struct AudioClip {
  std::string name;
  float length = 1.0f;

  bool operator==(const AudioClip&) const = default;

  // Adds or updates a clip of the catalogue (and its Sound name in Resources).
  static void Register(std::string name, float lengthSeconds);
  static std::optional<AudioClip> Find(std::string_view name);
  static bool Exists(std::string_view name) { return Find(name).has_value(); }
  // In registration order.
  static std::vector<AudioClip> All();
};

}  // namespace engine
