/*
 * Answers questions about stages, monsters and bosses from the content tables, without changing
 * any state. Stage codes have the form Stage_theme_stage_map, and the walks over them count up
 * from 1 until a row is missing, so a gap in the numbering hides what follows it. The monster book
 * and the coin sum both expand a stage into its maps and then read the mobs of the two waves. The
 * rest works out monster stats by level and weighted boss actions.
 */
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/CodeParts.h"
#include "core/MyUtil.h"
#include "engine/log/Log.h"
#include "tables/Config_Db.h"
#include "tables/ContentKeys.h"
#include "tables/Monster_Db.h"
#include "tables/Stage_Db.h"
#include "tables/TableRegistry.h"

namespace qv {
namespace {

// Appends views into the strings of wave, so the table row must outlive out.
void AddWaveMobs(const std::vector<std::string>& wave, std::vector<std::string_view>& out) {
  for (const std::string& entry : wave) out.push_back(MyUtil::GetMobCodeOfWaveEntry(entry));
}

}  // namespace

// ---- Stages ------------------------------------------------------------------------------

std::string_view MyUtil::GetMobCodeOfWaveEntry(std::string_view entry) {
  // Cuts the entry at the first @: Mob_7@3 gives Mob_7. Without an @, find returns npos and the
  // whole entry is kept. The result points into entry and owns nothing.
  return entry.substr(0, entry.find('@'));
}

// Looks only for the first map of each stage, since a stage without one counts as missing.
int MyUtil::GetStageCount(int theme) {
  int count = 0;
  // Probing past the last stage is how the walk ends, not a fault.
  while (TableRegistry::_Stage_DB->FindRow("Stage_" + std::to_string(theme) + "_" +
                                           std::to_string(count + 1) + "_1"))
    ++count;
  return count;
}

// Stage_2_3_2 gives Stage_2_3_1, Stage_2_3_2 and so on: only the theme and stage parts are used,
// and the map part is ignored.
std::vector<std::string> MyUtil::GetStageCodeList(std::string_view stageCode) {
  std::vector<std::string> codes;
  std::vector<std::string_view> parts = CodeParts::Split(stageCode);
  if (parts.size() < 3) {
    engine::Log::Error(std::string(stageCode) + " is not a stage code.");
    return codes;
  }
  const std::string prefix = "Stage_" + std::string(parts[1]) + "_" + std::string(parts[2]) + "_";
  for (int map = 1;; ++map) {
    std::string code = prefix + std::to_string(map);
    // Only a stage without its first map is a fault; the map past the last ends the walk.
    const bool found = map == 1 ? TableRegistry::_Stage_DB->GetRow(code) != nullptr
                                : TableRegistry::_Stage_DB->FindRow(code) != nullptr;
    if (!found) return codes;
    codes.push_back(std::move(code));
  }
}

const std::vector<std::string>& MyUtil::GetNextStageCode(std::string_view stageCode) {
  // Static, so the returned reference stays valid when the stage has no row.
  static const std::vector<std::string> kNone;
  const Stage_DbRow* row = TableRegistry::_Stage_DB->GetRow(stageCode);
  return row ? row->_Open_StageCode : kNone;
}

// Blocks take the two maps in turn: 0 gives Dungeon_01, 1 gives Dungeon_02, and -1 gives
// Dungeon_02.
std::string MyUtil::GetDungeonStageCode(int blockIndex) {
  int number = (blockIndex % 2 + 2) % 2 + 1;  // a negative index still names one of the two maps
  return "Dungeon_0" + std::to_string(number);
}

// Drops the hundreds and thousands that mark the difficulty: 2, 102 and 1002 all give 2.
int MyUtil::GetBaseTheme(int theme) { return theme % 1000 % 100; }

std::pair<std::string, std::string> MyUtil::GetStageNameKeys(std::string_view stageCode) {
  std::vector<std::string_view> parts = CodeParts::Split(stageCode);
  int theme = 0;
  if (parts.size() < 3 || !CodeParts::ReadNumber(parts[1], theme)) {
    engine::Log::Error(std::string(stageCode) + " is not a stage code.");
    return {};
  }
  std::string name = "Stage/Stage_" + std::to_string(GetBaseTheme(theme)) + "_" + std::string(parts[2]);
  // The larger limit is tested first because 1002 also passes the test for 100. Stage_102_3_1
  // yields Stage/Stage_2_3 with Normal_01; theme 2 yields the same name without a difficulty.
  std::string difficulty = theme >= 1000 ? "Hard_01" : theme >= 100 ? "Normal_01" : "";
  return {std::move(name), std::move(difficulty)};
}

// Themes run from 1 to _Theme_Count, and a stage is listed by the code of its first map even if
// the monster appears only in a later one.
std::vector<std::string> MyUtil::GetMonsterBookStageList(std::string_view prefabName) {
  std::vector<std::string> stages;
  const int themes = GetConfigDB()->_Theme_Count;
  for (int theme = 1; theme <= themes; ++theme) {
    for (int stage = 1;; ++stage) {
      const std::string first = "Stage_" + std::to_string(theme) + "_" + std::to_string(stage) + "_1";
      if (!TableRegistry::_Stage_DB->FindRow(first)) break;
      for (const std::string& map : GetStageCodeList(first)) {
        // GetStageCodeList returns only codes whose row was found, so the row is used without a
        // null test.
        const Stage_DbRow* row = TableRegistry::_Stage_DB->GetRow(map);
        std::vector<std::string_view> mobs;
        AddWaveMobs(row->_Wave1_Mob_List, mobs);
        AddWaveMobs(row->_Wave2_Mob_List, mobs);
        bool found = false;
        for (std::string_view mob : mobs) {
          // Compares prefabs rather than mob codes, so different codes that share a prefab all
          // match.
          if (ConvertMobCodeToPrefabName(mob) == prefabName) {
            found = true;
            break;
          }
        }
        if (found) {
          stages.push_back(first);
          // Leaves the map loop after the first match, so a stage is listed once however many of
          // its maps hold the monster.
          break;
        }
      }
    }
  }
  return stages;
}

// Adds one reward per wave entry, so a mob listed twice pays twice and whatever follows the @ is
// ignored. Maps and mobs without a row add nothing.
long long MyUtil::GetStageMonsterCoinSum(const std::vector<std::string>& mapCodes) {
  long long sum = 0;
  for (const std::string& map : mapCodes) {
    const Stage_DbRow* row = TableRegistry::_Stage_DB->GetRow(map);
    if (!row) continue;
    std::vector<std::string_view> mobs;
    AddWaveMobs(row->_Wave1_Mob_List, mobs);
    AddWaveMobs(row->_Wave2_Mob_List, mobs);
    for (std::string_view mob : mobs)
      if (const Monster_DbRow* monster = TableRegistry::_Monster_DB->GetRow(mob))
        sum += monster->_Reward_Coin;
  }
  return sum;
}

// ---- Monsters and bosses -----------------------------------------------------------------

std::string MyUtil::ConvertMobCodeToPrefabName(std::string_view mobCode) {
  const Monster_DbRow* row = TableRegistry::_Monster_DB->GetRow(mobCode);
  return row ? row->_PrefabName : std::string();
}

// Growth counts from level 2 on: an attack of 10 with growth 2 is 10 + 2 * 4 = 18 at level 5. A
// growth list that does not hold exactly three numbers is ignored as a whole.
MyUtil::MonsterStats MyUtil::GetMonsterBattleStats(const Monster_DbRow& row, int level) {
  std::array<int, 3> growth = {0, 0, 0};
  if (row._Inc_Stat.size() == 3) growth = {row._Inc_Stat[0], row._Inc_Stat[1], row._Inc_Stat[2]};
  const int steps = level - 1;
  return {row._ATK + growth[0] * steps, row._DEF + growth[1] * steps, row._HP + growth[2] * steps};
}

// Unlike GetMonsterBattleStats, this uses a short growth list as far as it goes, and it leaves HP
// at 0.
MyUtil::MonsterStats MyUtil::GetMonsterDangerStats(const Monster_DbRow& row, int level) {
  // A list with one number reads its defence growth as 0 instead of past its end.
  const int atkGrowth = row._Inc_Stat.size() > 0 ? row._Inc_Stat[0] : 0;
  const int defGrowth = row._Inc_Stat.size() > 1 ? row._Inc_Stat[1] : 0;
  const int steps = level - 1;
  return {row._ATK + atkGrowth * steps, row._DEF + defGrowth * steps, 0};
}

// Repeats each action by its weight, so a uniform pick from the bag follows the weights: A and B
// with 2 and 1 give A, A, B. A weight of zero or less adds nothing, and the shorter list sets the
// end.
std::vector<std::string> MyUtil::GetBossActionBag(const std::vector<std::string>& actions,
                                                  const std::vector<int>& weights) {
  std::vector<std::string> bag;
  for (size_t i = 0; i < actions.size() && i < weights.size(); ++i)
    for (int n = 0; n < weights[i]; ++n) bag.push_back(actions[i]);
  return bag;
}

std::string MyUtil::GetDungeonDBCode(int floor) { return ContentKeys::DungeonFloor(floor); }

}  // namespace qv
