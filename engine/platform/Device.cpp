/*
 * Describes the machine from uname and the locale variables, and records requests to open an
 * address, restart or quit, which callers read back later. All of it sits in one process-wide
 * State, so it outlasts an engine until Reset, also registered with StaticReset, replaces it.
 */
#include "engine/platform/Device.h"

#include <cstdlib>
#include <optional>

#include <sys/utsname.h>

#include "engine/log/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/StaticReset.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Settings.h"

namespace engine {
namespace {

struct State {
  std::optional<SystemLanguage> language;
  std::vector<std::string> openedUrls;
  bool restart = false;
  bool quit = false;
  Event<> goingToBackground;
};

State& S() {
  static State state;
  return state;
}

[[maybe_unused]] const bool kRegistered = StaticReset::Register([] { Device::Reset(); });

// The first variable that is set and not empty decides, even when its language is not a known one:
// LC_ALL=de_DE gives Other although LANG=ko_KR would give Korean. With none set the answer is
// English.
SystemLanguage FromLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    std::string_view locale(value);
    if (locale.rfind("ko", 0) == 0) return SystemLanguage::Korean;
    if (locale.rfind("ja", 0) == 0) return SystemLanguage::Japanese;
    if (locale.rfind("en", 0) == 0) return SystemLanguage::English;
    // "C" is compared whole, so only the plain name or a form such as "C.UTF-8" counts as English.
    if (locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return SystemLanguage::English;
    return SystemLanguage::Other;
  }
  return SystemLanguage::English;
}

}  // namespace

std::string Device::Model() {
  utsname info{};
  if (uname(&info) != 0) return "Desktop";
  return std::string("Desktop ") + info.machine;
}

std::string Device::OperatingSystem() {
  utsname info{};
  if (uname(&info) != 0) return "Unknown";
  return std::string(info.sysname) + " " + info.release;
}

std::string Device::AppVersion() { return Settings::AppVersion(); }

SystemLanguage Device::Language() {
  State& s = S();
  // The locale is read once and kept. SetLanguage fills the same slot, so a chosen language wins
  // over the locale until Reset empties it.
  if (!s.language) s.language = FromLocale();
  return *s.language;
}

std::string_view Device::LanguageName(SystemLanguage language) {
  switch (language) {
    case SystemLanguage::Korean: return "Korean";
    case SystemLanguage::Japanese: return "Japanese";
    case SystemLanguage::English: return "English";
    case SystemLanguage::Other: return "Other";
  }
  // Reached only by a value outside the enumeration.
  return "Other";
}

void Device::SetLanguage(SystemLanguage language) { S().language = language; }

void Device::OpenUrl(std::string_view url) {
  // The address is recorded and logged; no browser is started.
  S().openedUrls.emplace_back(url);
  Log::Info("Device: open " + std::string(url));
}

const std::vector<std::string>& Device::OpenedUrls() { return S().openedUrls; }

Event<>& Device::GoingToBackground() { return S().goingToBackground; }

void Device::EnterBackground() {
  Log::Info("Device: going to the background");
  S().goingToBackground.Raise();
  // A process in the background may be ended without notice: what the handlers and earlier
  // frames saved is on disk before the front end lets go.
  Prefs::Flush();
}

void Device::Restart() {
  // The flag is set before the engine is asked to quit, so code running after the loop can tell a
  // restart from a plain quit. Without an engine the flag is all that remains.
  S().restart = true;
  Log::Info("Device: restart requested");
  if (Engine* engine = Engine::CurrentOrNull()) engine->RequestQuit();
}

bool Device::RestartRequested() { return S().restart; }

void Device::Quit() {
  S().quit = true;
  Log::Info("Device: quit requested");
  if (Engine* engine = Engine::CurrentOrNull()) engine->RequestQuit();
}

bool Device::QuitRequested() { return S().quit; }

// Clears the two flags only; the language, the opened addresses and the background listeners stay.
void Device::ClearRequests() {
  S().restart = false;
  S().quit = false;
}

void Device::Reset() {
  S().goingToBackground.Clear();
  S() = State{};
}

}  // namespace engine
