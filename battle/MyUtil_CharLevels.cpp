#include <limits>
#include <string>
#include <vector>

#include "core/CodeParts.h"
#include "core/MyUtil.h"
#include "tables/Char_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

// ---- Characters and skins: the level walks of the character table -------------------------

std::string MyUtil::GetCharDBCode(std::string_view baseCode, int level) {
  return std::string(baseCode) + "_Lv" + std::to_string(level);
}

std::string MyUtil::RebuildCharDBCode(std::string_view code, int level) {
  std::vector<std::string_view> parts = CodeParts::Split(code);
  if (parts.size() < 2) return {};
  return std::string(parts[0]) + "_" + std::string(parts[1]) + "_Lv" + std::to_string(level);
}

std::string MyUtil::GetSkinCode(std::string_view baseCode, int skinNumber) {
  return std::string(baseCode) + "_" + std::to_string(skinNumber);
}

int MyUtil::GetCharTableMaxLevel(std::string_view baseCode) {
  int level = 0;
  while (TableRegistry::_Char_DB->GetRow(GetCharDBCode(baseCode, level + 1))) ++level;
  return level;
}

std::vector<int> MyUtil::GetCharPassiveLevelList(std::string_view baseCode) {
  std::vector<int> levels;
  for (int level = 1;; ++level) {
    // The walk's end is no fault; only a missing first row is.
    const std::string key = GetCharDBCode(baseCode, level);
    const Char_DbRow* row =
        level == 1 ? TableRegistry::_Char_DB->GetRow(key) : TableRegistry::_Char_DB->FindRow(key);
    if (!row) return levels;
    if (!row->_GetPassive_Type.empty()) levels.push_back(level);
  }
}

MyUtil::RewardSum MyUtil::GetLevelUpRewardSum(std::string_view baseCode, int from, int to) {
  long long coin = 0;
  long long cash = 0;
  for (int level = from; level < to; ++level) {
    const Char_DbRow* row = TableRegistry::_Char_DB->GetRow(GetCharDBCode(baseCode, level));
    if (!row) break;  // a level past the table pays nothing further
    coin += row->_LevelUpReward_Coin;
    cash += row->_LevelUpReward_Cash;
  }
  return {coin, cash};
}

bool MyUtil::HasNextCharLevel(std::string_view baseCode, int level) {
  // A damaged record's level can stand at the very top of the type.
  if (level >= std::numeric_limits<int>::max()) return false;
  return TableRegistry::_Char_DB->GetRow(GetCharDBCode(baseCode, level + 1)) != nullptr;
}

int MyUtil::GetLevel1SkillSlot(std::string_view unitName) {
  // Asked for every unit's AI, monsters too: a name without a row is no fault and gives no slot.
  const std::string code = RebuildCharDBCode(unitName, 1);
  const Char_DbRow* row = code.empty() ? nullptr : TableRegistry::_Char_DB->FindRow(code);
  return row ? row->_Skill_Slot : 0;
}

}  // namespace qv
