#pragma once

#include <filesystem>

namespace engine::testing {

// A fresh save folder for one test: settings point at it and the preference store reopens
// there. The folder and everything in it go when this object does.
class TempSaveDir {
 public:
  TempSaveDir();
  ~TempSaveDir();
  TempSaveDir(const TempSaveDir&) = delete;
  TempSaveDir& operator=(const TempSaveDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace engine::testing
