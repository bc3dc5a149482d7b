#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/event/Event.h"

namespace engine {

enum class SystemLanguage { Korean, Japanese, English, Other };

// The device the game runs on. Links are not opened by a program here: the stand-in logs them
// and keeps them for the front end and tests. Restart and quit are requests the front end
// carries out. Main thread only.
class Device {
 public:
  static std::string Model();
  static std::string OperatingSystem();
  static std::string AppVersion();
  // From LC_ALL, LC_MESSAGES or LANG ("ko_KR.UTF-8" is Korean); tests set it.
  static SystemLanguage Language();
  static std::string_view LanguageName(SystemLanguage language);
  static void SetLanguage(SystemLanguage language);

  // Web, store ("market://") and mail ("mailto:") links.
  static void OpenUrl(std::string_view url);
  static const std::vector<std::string>& OpenedUrls();

  // Raised when the application goes to the background (the front end calls EnterBackground).
  static Event<>& GoingToBackground();
  static void EnterBackground();

  // Both ask the running engine to stop; on a restart the front end then starts the game
  // afresh (qv runs itself again), so the record is loaded from the prefs as at any start.
  static void Restart();
  static bool RestartRequested();
  static void Quit();
  static bool QuitRequested();
  // The front end clears the requests once it has acted on them.
  static void ClearRequests();

  static void Reset();
};

}  // namespace engine
