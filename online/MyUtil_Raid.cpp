/*
 * Builds raid bosses and raid stage requests from the raid table and resets the raid part of the
 * user record. ResetRaid starts a season: it draws a boss through ResetRaidBoss, sets the level
 * and counters back and saves. ResetRaidBoss alone does not save, so its other callers must do
 * that.
 */
#include <limits>
#include <memory>
#include <string>

#include "combat/Passive.h"
#include "core/DateText.h"
#include "core/MyServerTime.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "online/MyRaidData.h"
#include "online/OnlineReaders.h"
#include "shops/CharData.h"
#include "stages/StageData.h"
#include "tables/Raid_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

// Never null: an unknown code gives a CharData with its default values.
std::shared_ptr<CharData> MyUtil::GetRaidCharData(std::string_view RaidCode, int Lv) {
  auto boss = std::make_shared<CharData>();
  const Raid_DbRow* row = TableRegistry::_Raid_DB->GetRow(RaidCode);
  if (!row) {
    engine::Log::Error("MyUtil.GetRaidCharData: no raid boss " + std::string(RaidCode) +
                       "; a boss without stats");
    return boss;
  }
  const MonsterStats stats = OnlineReaders::GetRaidBossStats(*row, Lv);
  boss->_PassiveData._ATK = stats.atk;
  boss->_PassiveData._DEF = stats.def;
  boss->_PassiveData._MaxHP = stats.hp;
  boss->_PassiveData._CRI = row->_CRI;
  boss->_PassiveData._ATKSpeed = row->_ATKSpeed;
  // The boss starts at full hit points; the record's _SaveBossHP is not applied here.
  boss->_HP = stats.hp;
  return boss;
}

std::shared_ptr<StageData> MyUtil::GetNewRaidStageData(std::string_view RaidCode) {
  auto data = std::make_shared<StageData>();
  data->_StageMode = StageMode::Raid;
  data->_CurrentIndex = 0;
  data->_EventCode.clear();
  data->_StageCodeList = {std::string(RaidCode)};
  data->_RewardExp = 0;
  data->_DropItemProbability = 0;
  data->_Reward_BP = 0;
  data->_GimmickType = MyGimmickType::None;
  // Drawn once here: the amount the request carries is the amount the clear pays.
  if (const Raid_DbRow* row = TableRegistry::_Raid_DB->GetRow(RaidCode)) {
    data->_RewardCoin = SimpleScript::RangeConvertToInt(row->_Reward_Coin);
  } else {
    engine::Log::Error("MyUtil.GetNewRaidStageData: no raid boss " + std::string(RaidCode) +
                       "; it pays no coins");
  }
  return data;
}

// AddCount tells whether this draw counts in _ResetBossCount; the season start passes false.
void MyUtil::ResetRaidBoss(bool AddCount) {
  if (!UserMgr::Singleton) return;
  MyRaidData& raid = UserMgr::Singleton->_QVUserData._RaidData;
  raid._RaidCode = OnlineReaders::DrawRaidBoss(raid._RaidCode);
  raid._SaveBossHP = -1;
  // The count stops at the 32-bit maximum, because signed overflow is undefined.
  if (AddCount && raid._ResetBossCount < std::numeric_limits<std::int32_t>::max()) ++raid._ResetBossCount;
}

void MyUtil::ResetRaid() {
  if (!UserMgr::Singleton) return;
  ResetRaidBoss(false);
  MyRaidData& raid = UserMgr::Singleton->_QVUserData._RaidData;
  // The new season's date and counters are set before the save below, so they are stored together
  // with the new boss.
  raid._StartRaidDate = DateText::FormatShortDate(MyServerTime::_CurrentTime);
  raid._Lv = 1;
  raid._ResetBossCount = 0;
  raid._ResetCharCount = 0;
  UserMgr::Singleton->SaveUserData();
}

}  // namespace qv
