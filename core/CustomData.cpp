/*
 * Carries developer switches from a JSON file to statics that other code can read without an
 * object. ReadSwitches fills the object's members and Awake copies them into the statics, so a
 * file read after the wake does not reach them by itself. A registered reset puts the statics back
 * to off and empty.
 */
#include "core/CustomData.h"

#include <cstdlib>
#include <optional>

#include "engine/codec/Json.h"
#include "engine/scene/StaticReset.h"
#include "engine/storage/Settings.h"

namespace qv {

// Defined here, beside their reset, so every reader links the reset too.
bool CustomData::_HideTutorialMode = false;
bool CustomData::_UnLockMode = false;
std::string CustomData::_MobDBCode;
std::vector<std::string> CustomData::_BossActionList;
std::string CustomData::_StageCode;
bool CustomData::_ClonePVP = false;
bool CustomData::_AutoStageClearMode = false;
bool CustomData::_NoBullet = false;

namespace {

// The constant exists so that registration happens during static initialization. A static left out
// of this list would carry its value over a reset.
const bool kResetRegistered = engine::StaticReset::Register([] {
  CustomData::_HideTutorialMode = false;
  CustomData::_UnLockMode = false;
  CustomData::_MobDBCode.clear();
  CustomData::_BossActionList.clear();
  CustomData::_StageCode.clear();
  CustomData::_ClonePVP = false;
  CustomData::_AutoStageClearMode = false;
  CustomData::_NoBullet = false;
});

// A missing key is a success that leaves out untouched; only a wrong type fails. ReadSwitches
// relies on this to keep current values.
bool ReadBool(const engine::OrderedJson& json, const char* key, bool& out, std::string& error) {
  const auto it = json.find(key);
  if (it == json.end()) return true;
  if (!it->is_boolean()) {
    error = std::string(key) + " is not true or false";
    return false;
  }
  out = it->get<bool>();
  return true;
}

bool ReadText(const engine::OrderedJson& json, const char* key, std::string& out, std::string& error) {
  const auto it = json.find(key);
  if (it == json.end()) return true;
  if (!it->is_string()) {
    error = std::string(key) + " is not a text";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

bool ReadTexts(const engine::OrderedJson& json, const char* key, std::vector<std::string>& out,
               std::string& error) {
  const auto it = json.find(key);
  if (it == json.end()) return true;
  std::vector<std::string> read;
  if (it->is_array()) {
    for (const auto& entry : *it) {
      if (!entry.is_string()) break;
      read.push_back(entry.get<std::string>());
    }
  }
  // A non-text entry ends the loop early, so the sizes differ: ["a", 5, "b"] gives 1 against 3 and
  // fails. An empty array passes and empties the list.
  if (!it->is_array() || read.size() != it->size()) {
    error = std::string(key) + " is not a list of texts";
    return false;
  }
  out = std::move(read);
  return true;
}

}  // namespace

void CustomData::Awake() {
  _HideTutorialMode = _HideTutorial;
  _UnLockMode = _AllUnlockMode;
  _MobDBCode = _CustomMobDBCode;
  _BossActionList = _CustomBossActionList;
  _StageCode = ConvertStageCode(_CustomStageCode);
  _ClonePVP = ClonePVP;
  _AutoStageClearMode = AutoStageClearMode;
  if (engine::GameObject* cheat = _CheatUI.Get()) cheat->SetActive(_CheatUIOff);
}

std::string CustomData::ConvertStageCode(std::string_view code) {
  const std::size_t dash = code.find('-');
  if (dash == std::string_view::npos) return "";
  const std::string_view theme = code.substr(0, dash);
  std::string_view stage = code.substr(dash + 1);
  // With no second "-" the search gives npos and the whole rest stays; "1-3-7" leaves "3".
  stage = stage.substr(0, stage.find('-'));
  if (theme.empty() || stage.empty()) return "";
  return "Stage_" + std::string(theme) + "_" + std::string(stage) + "_1";
}

std::filesystem::path CustomData::SwitchesFile() {
  // An environment variable that is set but blank does not replace this value.
  std::string chosen = engine::Settings::Get(kSwitchesSetting);
  // The environment stands over the setting, as QV_SERVER_URL does (the scripted runs use it).
  if (const char* env = std::getenv("QV_DEV_SWITCHES"); env != nullptr && *env != '\0') chosen = env;
  const std::filesystem::path file =
      chosen.empty() ? std::filesystem::path(kSwitchesFile) : std::filesystem::path(chosen);
  return file.is_absolute() ? file : engine::Settings::DataDir() / file;
}

bool CustomData::ReadSwitches(const std::filesystem::path& file, std::string& error) {
  std::optional<engine::OrderedJson> json = engine::Json::ParseFile(file, error);
  if (!json) return false;
  if (!json->is_object()) {
    error = "not a JSON object";
    return false;
  }
  // A misspelled key fails the read here instead of being silently ignored. A new switch needs its
  // name in this list as well as a copy in, a read and a copy back below.
  static constexpr const char* kKnown[] = {"_HideTutorial",         "_AllUnlockMode",   "_CustomMobDBCode",
                                           "_CustomBossActionList", "_CustomStageCode", "ClonePVP",
                                           "AutoStageClearMode",    "_CheatUIOff"};
  for (const auto& [key, value] : json->items()) {
    bool known = false;
    for (const char* name : kKnown) known = known || key == name;
    if (!known) {
      error = "unknown switch " + key;
      return false;
    }
  }
  // The reads go into a scratch object because a later one can fail after earlier ones succeeded;
  // writing straight to the members would leave a mix of old and new.
  CustomData read;
  read._HideTutorial = _HideTutorial;
  read._AllUnlockMode = _AllUnlockMode;
  read._CustomMobDBCode = _CustomMobDBCode;
  read._CustomBossActionList = _CustomBossActionList;
  read._CustomStageCode = _CustomStageCode;
  read.ClonePVP = ClonePVP;
  read.AutoStageClearMode = AutoStageClearMode;
  read._CheatUIOff = _CheatUIOff;
  // The chain stops at the first failure, so error names the first bad key in this order.
  if (!ReadBool(*json, "_HideTutorial", read._HideTutorial, error) ||
      !ReadBool(*json, "_AllUnlockMode", read._AllUnlockMode, error) ||
      !ReadText(*json, "_CustomMobDBCode", read._CustomMobDBCode, error) ||
      !ReadTexts(*json, "_CustomBossActionList", read._CustomBossActionList, error) ||
      !ReadText(*json, "_CustomStageCode", read._CustomStageCode, error) ||
      !ReadBool(*json, "ClonePVP", read.ClonePVP, error) ||
      !ReadBool(*json, "AutoStageClearMode", read.AutoStageClearMode, error) ||
      !ReadBool(*json, "_CheatUIOff", read._CheatUIOff, error)) {
    return false;
  }
  // Reached only when every read has passed, so the members change together.
  _HideTutorial = read._HideTutorial;
  _AllUnlockMode = read._AllUnlockMode;
  _CustomMobDBCode = std::move(read._CustomMobDBCode);
  _CustomBossActionList = std::move(read._CustomBossActionList);
  _CustomStageCode = std::move(read._CustomStageCode);
  ClonePVP = read.ClonePVP;
  AutoStageClearMode = read.AutoStageClearMode;
  _CheatUIOff = read._CheatUIOff;
  return true;
}

}  // namespace qv
