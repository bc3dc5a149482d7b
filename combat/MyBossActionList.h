#pragma once

#include <optional>
#include <string>
#include <vector>

#include "combat/BossActionType.h"
#include "engine/codec/Json.h"

namespace qv {

// One step of a boss action pattern.
struct MyBossActionList {
  bool _Jump = false;
  BossActionType _ActionType = BossActionType::RandomMove;
  float _Duration = 0.0f;
  float _FinishDelay = 0.0f;
  std::string _SkillCode;
  float _MultyDamage = 0.0f;

  // A pattern's steps from its content entry ({"_BossActionList": [...]}); the kind is named
  // ("GotoPlayer"); a wrong type, an unknown kind, a negative time or a skill step without a
  // code is an error.
  static std::optional<std::vector<MyBossActionList>> ListFromJson(const engine::OrderedJson& json,
                                                                   std::string& error);
  static constexpr const char* kFile = "skills/boss_actions.json";
};

}  // namespace qv
