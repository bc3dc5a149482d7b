/*
 * Reads the HUD layout from JSON and keeps it for the whole process. Content asks ReadFile for the
 * data on first use, ReadFile parses and hands the result to FromJson, and FromJson either returns
 * a complete layout or stops at the first problem with a message in error. The cached copy lasts
 * until a static reset clears it.
 */
#include "battle/HudLayout.h"

#include "engine/log/Log.h"
#include "engine/scene/StaticReset.h"
#include "engine/storage/Settings.h"

namespace qv {

namespace {

// A static inside the function is built on first call, so the cache does not depend on the order
// in which files initialise their globals.
std::optional<HudLayout>& Cache() {
  static std::optional<HudLayout> layout;
  return layout;
}
// After a reset the next Content call reads the file again; references handed out before it no
// longer point to a live layout.
const bool kResetRegistered = engine::StaticReset::Register([] { Cache().reset(); });

}  // namespace

// The map's std::less<> comparator lets a string_view be looked up without building a std::string.
engine::Vector2 HudLayout::At(std::string_view name) const {
  auto found = _Positions.find(name);
  return found == _Positions.end() ? engine::Vector2{} : found->second;
}

std::optional<HudLayout> HudLayout::FromJson(const engine::OrderedJson& json, std::string& error) {
  if (!json.is_object()) {
    error = "not an object";
    return std::nullopt;
  }
  HudLayout layout;
  auto joystick = json.find("joystick");
  if (joystick == json.end() || !joystick->is_object()) {
    error = "joystick is not an object";
    return std::nullopt;
  }
  auto size = joystick->find("size");
  auto normalize = joystick->find("isNormalize");
  // Each missing-key test stands before the type test, so an end iterator is not dereferenced.
  if (size == joystick->end() || !size->is_number() || normalize == joystick->end() ||
      !normalize->is_boolean()) {
    error = "joystick needs a number size and a true/false isNormalize";
    return std::nullopt;
  }
  layout._JoystickSize = engine::Json::ToFloat(*size);
  layout._JoystickNormalize = normalize->get<bool>();
  if (layout._JoystickSize <= 0.0f) {
    error = "joystick size must be above 0";
    return std::nullopt;
  }
  auto positions = json.find("positions");
  if (positions == json.end() || !positions->is_object()) {
    error = "positions is not an object";
    return std::nullopt;
  }
  for (auto it = positions->begin(); it != positions->end(); ++it) {
    const engine::OrderedJson& at = it.value();
    if (!at.is_array() || at.size() != 2 || !at[0].is_number() || !at[1].is_number()) {
      error = "position " + it.key() + " is not a list of two numbers";
      return std::nullopt;
    }
    // An entry "X": [10, -20] is stored under "X" as x = 10, y = -20.
    layout._Positions[it.key()] = {engine::Json::ToFloat(at[0]), engine::Json::ToFloat(at[1])};
  }
  // Unlike the joystick and the positions, this key is optional: without it the potion list stays
  // empty.
  if (auto potions = json.find("leagueHpPotionList"); potions != json.end()) {
    if (!potions->is_array()) {
      error = "leagueHpPotionList is not a list";
      return std::nullopt;
    }
    for (const engine::OrderedJson& code : *potions) {
      if (!code.is_string()) {
        error = "leagueHpPotionList holds a value that is not a text";
        return std::nullopt;
      }
      layout._LeagueHpPotionList.push_back(code.get<std::string>());
    }
  }
  return layout;
}

std::optional<HudLayout> HudLayout::ReadFile(const std::filesystem::path& file, std::string& error) {
  std::optional<engine::OrderedJson> json = engine::Json::ParseFile(file, error);
  if (!json) return std::nullopt;
  return FromJson(*json, error);
}

const HudLayout& HudLayout::Content() {
  (void)kResetRegistered;
  std::optional<HudLayout>& cached = Cache();
  if (cached) return *cached;
  std::string error;
  const std::filesystem::path path = engine::Settings::DataDir() / kFile;
  cached = ReadFile(path, error);
  if (!cached) {
    engine::Log::Error("HUD layout " + path.string() + " does not read: " + error);
    // The defaults are cached as well, so a broken file is logged once rather than read again at
    // every call.
    cached = HudLayout{};
  }
  return *cached;
}

}  // namespace qv
