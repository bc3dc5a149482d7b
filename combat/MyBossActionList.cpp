/*
 * Turns the JSON of a boss pattern into a list of steps, in file order. Each entry is checked and
 * copied field by field into a fresh step, and the first problem ends the whole read with a
 * message in error, so a caller gets every step or none. An empty list is accepted and gives an
 * empty pattern.
 */
#include "combat/MyBossActionList.h"

#include <array>
#include <utility>

#include "combat/ContentFields.h"

namespace qv {

namespace {

// Names match whole and case-sensitively. A new step kind can be loaded only once it has a row
// here, and the array size has to grow with it.
constexpr std::array<std::pair<const char*, BossActionType>, 6> kKinds{{
    {"RandomMove", BossActionType::RandomMove},
    {"GotoPlayer", BossActionType::GotoPlayer},
    {"UseSkill", BossActionType::UseSkill},
    {"Groggy", BossActionType::Groggy},
    {"Wait", BossActionType::Wait},
    {"SafeMode", BossActionType::SafeMode},
}};

}  // namespace

std::optional<std::vector<MyBossActionList>> MyBossActionList::ListFromJson(const engine::OrderedJson& json,
                                                                            std::string& error) {
  auto list = json.is_object() ? json.find("_BossActionList") : json.end();
  if (!json.is_object() || list == json.end() || !list->is_array()) {
    error = "_BossActionList is not a list of steps";
    return std::nullopt;
  }
  std::vector<MyBossActionList> steps;
  for (const auto& entry : *list) {
    MyBossActionList step;
    if (!entry.is_object()) {
      error = "a step is not an object";
      return std::nullopt;
    }
    auto kind = entry.find("_ActionType");
    bool known = false;
    if (kind != entry.end() && kind->is_string())
      for (const auto& [name, type] : kKinds)
        if (kind->get<std::string>() == name) {
          step._ActionType = type;
          known = true;
        }
    // A missing kind, one that is not text and an unlisted name all end here with the same
    // message.
    if (!known) {
      error = "a step's _ActionType is not one of the step kinds";
      return std::nullopt;
    }
    if (!ContentFields::ReadFloat(entry, "_Duration", step._Duration, error) ||
        !ContentFields::ReadFloat(entry, "_FinishDelay", step._FinishDelay, error) ||
        !ContentFields::ReadFloat(entry, "_MultyDamage", step._MultyDamage, error))
      return std::nullopt;
    if (step._Duration < 0.0f || step._FinishDelay < 0.0f) {
      error = "a step's times must not be negative";
      return std::nullopt;
    }
    if (!ContentFields::ReadBool(entry, "_Jump", step._Jump, error)) return std::nullopt;
    if (auto code = entry.find("_SkillCode"); code != entry.end()) {
      if (!code->is_string()) {
        error = "_SkillCode is not text";
        return std::nullopt;
      }
      step._SkillCode = code->get<std::string>();
    }
    // Tested after _SkillCode is read, so an empty text counts the same as a missing key. Other
    // kinds may leave the code out.
    if (step._ActionType == BossActionType::UseSkill && step._SkillCode.empty()) {
      error = "a UseSkill step names no _SkillCode";
      return std::nullopt;
    }
    steps.push_back(std::move(step));
  }
  return steps;
}

}  // namespace qv
