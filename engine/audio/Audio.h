#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioSource;

// A sound that plays now.
struct PlayingSound {
  std::string source;  // the object's name
  std::string clip;
  float volume = 1.0f;
  bool loop = false;
  bool oneShot = false;
};

// A sound that started.
struct PlayedSound {
  std::string source;
  std::string clip;
  float volume = 1.0f;
  bool loop = false;
  bool oneShot = false;
  std::int64_t frame = 0;
};

// What the game's audio does, for tests and the front end.
class Audio {
 public:
  // Every sound playing on an enabled source of an active object, sources in the order they were
  // switched on, the source's own clip before its one-shots.
  static std::vector<PlayingSound> Playing();
  // Every start since the engine began, in order.
  static std::vector<PlayedSound> History();
  static int StartCount(const std::string& clip);
  // The clip of the first looping sound that plays ("" when none).
  static std::string CurrentMusic();

 private:
  friend class AudioSource;
  static void Record(const AudioSource& source, const std::string& clip, float volume, bool loop,
                     bool oneShot);
  static void Add(AudioSource& source);
  static void Remove(AudioSource& source);
};

}  // namespace engine
