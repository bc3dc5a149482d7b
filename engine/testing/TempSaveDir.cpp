/*
 * Points saved data at a unique temporary folder while the object lives, then restores the
 * environment variable and deletes the folder.
 */
#include "engine/testing/TempSaveDir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/storage/Prefs.h"
#include "engine/storage/Settings.h"

namespace engine {

TempSaveDir::TempSaveDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "qv-save-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary save folder");
  // mkdtemp wrote the real name over the X characters, so the pattern is a usable path only now.
  path_ = pattern;
  if (const char* old = std::getenv("QV_SAVE_DIR")) oldEnv_ = old;
  setenv("QV_SAVE_DIR", path_.c_str(), 1);
  Prefs::Close();
  Settings::SetSaveDir(path_);
}

TempSaveDir::~TempSaveDir() {
  Prefs::Close();
  if (oldEnv_) {
    setenv("QV_SAVE_DIR", oldEnv_->c_str(), 1);
  } else {
    unsetenv("QV_SAVE_DIR");
  }
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace engine
