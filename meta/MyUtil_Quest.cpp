/*
 * Draws a new daily quest from the quest table and puts it in the player's record. ResetQuest
 * picks a row by a random number and the blacksmith's level, turns its ranges into numbers and
 * picks one reward. The quest is built aside and stored in the last step, so a row that fails a
 * check leaves the old quest whole.
 */
#include <optional>
#include <string>

#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "meta/MetaReaders.h"
#include "meta/MyQuestData.h"
#include "meta/QuestCodeNames.h"
#include "tables/Quest_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {
constexpr std::string_view kFirstMonster = "Slime_01";
}  // namespace

// Picks from the monsters in the player's book; an empty book or no UserMgr gives the first
// monster, so the result is never empty for lack of entries.
std::string MyUtil::GetRandomMobCodeInOpenStage() {
  const UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr || owner->_QVUserData._MonsterBookList.empty()) return std::string(kFirstMonster);
  const std::vector<std::string>& book = owner->_QVUserData._MonsterBookList;
  return book[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(book.size())))];
}

void MyUtil::ResetQuest() {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr) return;
  QVUserData& record = owner->_QVUserData;
  const int count = GetQuestDBCount();
  int n = 1;
  if (count >= 2) {
    n = engine::Random::Range(1, count);
  } else {
    engine::Log::Warning("MyUtil.ResetQuest: fewer than two quest rows; row 1 is drawn");
  }
  const std::string key = MetaReaders::QuestDrawKey(n, record._MyBlackSmith._Level);
  const Quest_DbRow* row = TableRegistry::_Quest_DB->GetRow(key);
  if (row == nullptr) {
    engine::Log::Error("MyUtil.ResetQuest: no quest row " + key + "; the quest stays");
    return;
  }
  const std::optional<MyQuestCode> kind = QuestCodeNames::FromName(row->_Quest_Code);
  if (!kind) {
    engine::Log::Error("MyUtil.ResetQuest: " + key + " names no quest kind (\"" + row->_Quest_Code +
                       "\"); the quest stays");
    return;
  }
  // The reward draw below indexes this list, so it needs at least one entry.
  if (row->_Reward_Code.empty()) {
    engine::Log::Error("MyUtil.ResetQuest: " + key + " has no reward; the quest stays");
    return;
  }
  MyQuestData quest;
  // The whole quest is replaced, so the day's completed count has to be carried over or the daily
  // limit would start again.
  quest._CompleteQuestCount = record._MyQuestData._CompleteQuestCount;
  quest._QuestCode = *kind;
  quest._RewardExp = SimpleScript::RangeConvertToInt(row->_Reward_Exp);
  quest._Goal = SimpleScript::RangeConvertToInt(row->_Goal);
  // One index serves both lists: reward 2 takes its code and its count from place 2, which is why
  // the count list is checked as well.
  const auto reward =
      static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(row->_Reward_Code.size())));
  if (reward >= row->_Reward_Count.size()) {
    engine::Log::Error("MyUtil.ResetQuest: " + key + " reward " + row->_Reward_Code[reward] +
                       " has no count; the quest stays");
    return;
  }
  quest._RewardItemCode = row->_Reward_Code[reward];
  quest._RewardCount = SimpleScript::RangeConvertToInt(row->_Reward_Count[reward]);
  quest._CurrentValue = 0;
  // The other kinds keep an empty detail code.
  if (*kind == MyQuestCode::Kill_Monster_01) quest._DetailCode = GetRandomMobCodeInOpenStage();
  record._MyQuestData = std::move(quest);
}

}  // namespace qv
