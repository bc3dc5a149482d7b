#pragma once

#include <string>
#include <string_view>

#include "engine/storage/Settings.h"

namespace engine {

// Sets one setting for the life of a test scope and puts the value it had back afterwards, so
// the tests after it in the same process read what a fresh one would.
class ScopedSetting {
 public:
  ScopedSetting(std::string_view key, std::string_view value) : key_(key), previous_(Settings::Get(key)) {
    Settings::Set(key_, value);
  }
  ~ScopedSetting() { Settings::Set(key_, previous_); }
  ScopedSetting(const ScopedSetting&) = delete;
  ScopedSetting& operator=(const ScopedSetting&) = delete;

 private:
  std::string key_;
  std::string previous_;
};

}  // namespace engine
