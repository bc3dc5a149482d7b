#include "engine/testing/TempSaveDir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/storage/Prefs.h"
#include "engine/storage/Settings.h"

namespace engine::testing {

TempSaveDir::TempSaveDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "qv-save-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary save folder");
  path_ = pattern;
  Prefs::Close();
  Settings::SetSaveDir(path_);
}

TempSaveDir::~TempSaveDir() {
  Prefs::Close();
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace engine::testing
