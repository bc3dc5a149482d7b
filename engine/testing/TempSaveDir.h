#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// A fresh save folder for one test: settings (and QV_SAVE_DIR, so a settings reset inside the
// test still finds it) point at it and the preference store reopens there. The folder and
// everything in it go when this object does.
class TempSaveDir {
 public:
  TempSaveDir();
  ~TempSaveDir();
  TempSaveDir(const TempSaveDir&) = delete;
  TempSaveDir& operator=(const TempSaveDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::optional<std::string> oldEnv_;
};

// The name it first had; tests written against it keep building.
namespace testing {
using engine::TempSaveDir;
}  // namespace testing

}  // namespace engine
