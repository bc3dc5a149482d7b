#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "battle/Monster.h"
#include "combat/BossHpUI.h"
#include "engine/routine/Routine.h"

namespace qv {

class Raid_DbRow;

// The raid boss: a monster that stands still and, on a timer, casts one of its raid skills at
// the party's spot. Its hit points start from the raid record; shown as a still picture (the
// raid menu's preview) it does nothing.
class RaidMonster : public Monster {
 public:
  static constexpr const char* kPrefix = "Mob/Raid/";
  static constexpr const char* kHpUIPath = BossHpUI::kRaidPath;
  static constexpr const char* kSkillPrefix = "Skill/RaidSkill/";
  static constexpr const char* kTargetName = "Char_A";

  const Raid_DbRow* _RaidDB = nullptr;
  std::int32_t _Lv = 0;

  void Start() override;
  void SetDamage(AttackerData AD) override;

  void SetRaidMonsterData(std::string_view RaidCode, std::int32_t Lv);

  // "Mob/Raid/" over the raid table's boss models, with their numbers from data/units/mobs.json.
  static void RegisterTemplates();

 private:
  engine::Routine StartSkill();
  engine::Routine AttackAni();
};

}  // namespace qv
