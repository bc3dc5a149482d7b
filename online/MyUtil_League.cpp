#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "core/MyUtil.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/ui/Format.h"
#include "tables/ContentKeys.h"
#include "tables/ContentReaders.h"
#include "tables/League_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

MyLeagueData* League(const char* caller) {
  if (!UserMgr::Singleton) {
    engine::Log::Error(std::string("MyUtil.") + caller + ": no record owner");
    return nullptr;
  }
  return &UserMgr::Singleton->_QVUserData._MyLeagueData;
}

const League_DbRow* LevelRow(std::int32_t level) {
  return TableRegistry::_League_DB->GetRow(ContentKeys::LeagueLevel(level));
}

// Experience is a 32-bit field; a damaged save may hold sums that do not fit.
std::int32_t Clamped(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

int MyUtil::GetMaxLeagueLv() {
  return ContentReaders::Count(*TableRegistry::_League_DB, ContentKeys::LeagueLevel);
}

void MyUtil::CheckLeagueLevel() {
  MyLeagueData* league = League("CheckLeagueLevel");
  if (!league) return;
  const int top = GetMaxLeagueLv();
  if (top < 1) {
    engine::Log::Error("MyUtil.CheckLeagueLevel: no league level rows");
    return;
  }
  if (league->_Lv >= top) league->_Lv = top;
  const League_DbRow* row = LevelRow(league->_Lv);
  if (!row) {
    // Below 1 (a damaged save): the first level, as a season start would give.
    engine::Log::Error("MyUtil.CheckLeagueLevel: no row for league level " + std::to_string(league->_Lv) +
                       "; back to level 1");
    league->_Lv = 1;
    league->_Exp = 0;
    return;
  }
  const int cap = row->_MaxExp;
  if (league->_Exp >= 0 && league->_Exp < cap) return;
  if (league->_Exp < 0) {
    league->_Lv -= 1;
    if (league->_Lv <= 0) {
      league->_Lv = 1;
      league->_Exp = 0;
      return;
    }
    const League_DbRow* lower = LevelRow(league->_Lv);
    league->_Exp = Clamped(std::int64_t{league->_Exp} + (lower ? lower->_MaxExp : 0));
    ShowAlertWithLocalizeKey(AlertType::Normal, "LeagueLv_02");
    return;
  }
  league->_Lv += 1;
  if (league->_Lv >= top) {
    league->_Lv = top;  // the step into the top level keeps the experience, silently
    return;
  }
  league->_Exp = Clamped(std::int64_t{league->_Exp} - cap);
  ShowAlertWithLocalizeKey(AlertType::Normal, "LeagueLv_01");
}

std::int32_t MyUtil::GetLeagueRankPoint() {
  const MyLeagueData* league = League("GetLeagueRankPoint");
  if (!league) return 0;
  return Clamped(std::int64_t{league->_WinCount} * 5 + league->_LoseCount);
}

std::string MyUtil::GetLeagueLvName(std::int32_t Lv) {
  return GetLocalizeTextWithKey("LeagueTitle/League_Lv" + std::to_string(Lv));
}

std::string MyUtil::GetLeagueTitle(std::int32_t Code) {
  return GetLocalizeTextWithKey("LeagueTitle/LeagueTitle_" +
                                engine::Format::Digits(std::int64_t{Code} + 1, 2));
}

}  // namespace qv
