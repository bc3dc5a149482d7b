/*
 * Tests whether a template or scene is registered before a caller opens it, turning a missing one
 * into a logged warning and a false result. The caller has to stop on false; `who` only labels the
 * log line.
 */
#include "core/ScreenCheck.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/scene/SceneManager.h"

namespace qv {

bool ScreenCheck::TemplateReady(std::string_view path, std::string_view who) {
  if (engine::Resources::Exists(path)) return true;
  engine::Log::Warning(std::string(who) + ": the screen \"" + std::string(path) +
                       "\" is not in this build yet");
  return false;
}

bool ScreenCheck::SceneReady(std::string_view scene, std::string_view who) {
  if (engine::SceneManager::Exists(scene)) return true;
  engine::Log::Warning(std::string(who) + ": the scene \"" + std::string(scene) +
                       "\" is not in this build yet");
  return false;
}

}  // namespace qv
