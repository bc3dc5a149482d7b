/*
 * Reads a scene's tutorial steps from JSON, all or nothing. ReadFile parses the file and checks
 * its outer shape, then hands each list entry to ReadStep, which takes the texts through ReadText
 * and checks that they fit together. The first failure leaves its reason in error and gives the
 * caller an empty list.
 */
#include "meta/TutorialStepData.h"

#include <optional>

#include "engine/codec/Json.h"

namespace qv {

namespace {

bool ReadText(const engine::OrderedJson& from, const char* key, std::string& into, std::string& error) {
  auto found = from.find(key);
  // A missing key is no error: the target keeps its value, and ReadStep decides whether empty is
  // allowed. A key that holds a number or null does fail.
  if (found == from.end()) return true;
  if (!found->is_string()) {
    error = std::string(key) + " is not a text";
    return false;
  }
  into = found->get<std::string>();
  return true;
}

bool ReadStep(const engine::OrderedJson& entry, TutorialStepData& step, std::string& error) {
  if (!entry.is_object()) {
    error = "not an object";
    return false;
  }
  std::string endType;
  if (!ReadText(entry, "code", step._TutorialCode, error) ||
      !ReadText(entry, "startCode", step._StartConditionTutorialCode, error) ||
      !ReadText(entry, "endType", endType, error) ||
      !ReadText(entry, "endCode", step._EndConditionCode, error)) {
    return false;
  }
  if (step._TutorialCode.empty()) {
    error = "no code";
    return false;
  }
  const std::optional<TutorialEndCondition> type = TutorialEndConditionFromName(endType);
  if (!type) {
    error = "end type \"" + endType + "\" is not TouchUI, CheckUI or EventCode";
    return false;
  }
  step._EndConditionType = *type;
  if (*type != TutorialEndCondition::TouchUI && step._EndConditionCode.empty()) {
    error = endType + " needs an end code";
    return false;
  }
  return true;
}

}  // namespace

std::filesystem::path TutorialStepData::FilePath(const std::filesystem::path& dataDir,
                                                 std::string_view scene) {
  return dataDir / kFolder / (std::string(scene) + ".json");
}

std::vector<TutorialStepData> TutorialStepData::ReadFile(const std::filesystem::path& file,
                                                         std::string& error) {
  std::optional<engine::OrderedJson> json = engine::Json::ParseFile(file, error);
  if (!json) return {};
  auto steps = json->is_object() ? json->find("steps") : json->end();
  // The object test comes first, so steps is dereferenced only when it points at a found entry.
  if (!json->is_object() || steps == json->end() || !steps->is_array()) {
    error = "not an object with a \"steps\" list";
    return {};
  }
  std::vector<TutorialStepData> read;
  for (std::size_t i = 0; i < steps->size(); ++i) {
    TutorialStepData step;
    if (!ReadStep((*steps)[i], step, error)) {
      // Adds the position, counted from zero: a third entry without a code gives "steps[2]: no
      // code".
      error = "steps[" + std::to_string(i) + "]: " + error;
      return {};
    }
    read.push_back(std::move(step));
  }
  return read;
}

}  // namespace qv
