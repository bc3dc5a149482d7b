/*
 * Runs the league rules on the user record and packs player profiles as text. Functions that need
 * the league data get it through League(), which gives null without a UserMgr; they then leave
 * without changing anything. Callers add experience to the record first and then call
 * CheckLeagueLevel to settle the level. Changes stay in memory here, so saving is left to the
 * caller.
 */
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "core/MyServerTime.h"
#include "core/MyUtil.h"
#include "core/RecordJson.h"
#include "core/UserMgr.h"
#include "core/Zipper.h"
#include "engine/codec/Base64.h"
#include "engine/codec/Utf8.h"
#include "engine/log/Log.h"
#include "engine/ui/Format.h"
#include "online/MyLeagueMode.h"
#include "online/ServerPlayer.h"
#include "stages/StageData.h"
#include "stages/StageMode.h"
#include "tables/Config_Db.h"
#include "tables/ContentKeys.h"
#include "tables/ContentReaders.h"
#include "tables/League_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

// The pointer leads into the record that UserMgr owns, so writes through it change the record
// itself. The caller's name goes into the log only.
MyLeagueData* League(const char* caller) {
  if (!UserMgr::Singleton) {
    engine::Log::Error(std::string("MyUtil.") + caller + ": no record owner");
    return nullptr;
  }
  return &UserMgr::Singleton->_QVUserData._MyLeagueData;
}

// Null for a level without a table row, so callers must check.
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

// Moves at most one level per call. With a _MaxExp of 100, 130 experience at level 2 becomes level
// 3 with 30, provided level 3 is below the top.
void MyUtil::CheckLeagueLevel() {
  MyLeagueData* league = League("CheckLeagueLevel");
  if (!league) return;
  const int top = GetMaxLeagueLv();
  if (top < 1) {
    engine::Log::Error("MyUtil.CheckLeagueLevel: no league level rows");
    return;
  }
  // A level above the table is pulled down first, so that the row lookup below finds the top row.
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
  // The cap itself already counts as a level-up: with a cap of 100, 99 stays and 100 moves on.
  if (league->_Exp >= 0 && league->_Exp < cap) return;
  if (league->_Exp < 0) {
    league->_Lv -= 1;
    // Level 1 is the floor: a loss there only empties the experience, without an alert.
    if (league->_Lv <= 0) {
      league->_Lv = 1;
      league->_Exp = 0;
      return;
    }
    const League_DbRow* lower = LevelRow(league->_Lv);
    // The debt is taken from the lower level's cap: -20 with a cap of 100 leaves 80. A missing row
    // adds 0.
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
  // Five points a win and one a loss, so 3 wins and 4 losses give 19. The sum is made in 64 bits
  // and then clamped, so large counts cannot wrap.
  return Clamped(std::int64_t{league->_WinCount} * 5 + league->_LoseCount);
}

std::string MyUtil::GetLeagueLvName(std::int32_t Lv) {
  return GetLocalizeTextWithKey("LeagueTitle/League_Lv" + std::to_string(Lv));
}

std::string MyUtil::GetLeagueTitle(std::int32_t Code) {
  // Codes count from 0 but the text keys from 1, so code 0 asks for title number 1. Widening first
  // keeps the largest code from overflowing.
  return GetLocalizeTextWithKey("LeagueTitle/LeagueTitle_" +
                                engine::Format::Digits(std::int64_t{Code} + 1, 2));
}

// Starts a season dated to the Monday of the current week. Titles, the running win count and the
// free entries keep their values.
void MyUtil::ResetMyLeagueData() {
  MyLeagueData* league = League("ResetMyLeagueData");
  if (!league) return;
  using std::chrono::days;
  const auto today = std::chrono::floor<days>(MyServerTime::_CurrentTime);
  const unsigned weekday = std::chrono::weekday(today).c_encoding();  // Sunday 0
  // Days back to Monday: Monday (1) gives 0, Wednesday (3) gives 2. Sunday is 0 and needs its own
  // case, as it closes the week and lies 6 days after its Monday.
  const auto monday = today - days(weekday == 0 ? 6 : weekday - 1);
  league->_StartDate = DateText::FormatShortDate(LocalDateTime(monday));
  league->_Lv = 1;
  league->_Exp = 0;
  league->_WinCount = 0;
  league->_LoseCount = 0;
}

// False means that nothing was changed.
bool MyUtil::ResetLeagueFreeEnterStartTime() {
  MyLeagueData* league = League("ResetLeagueFreeEnterStartTime");
  const Config_DbRow* config = GetConfigDB();
  if (!league || !config) return false;
  if (config->_LeagueFreeEnter_Reset_Time < 1) {
    engine::Log::Error("MyUtil.ResetLeagueFreeEnterStartTime: _LeagueFreeEnter_Reset_Time is " +
                       std::to_string(config->_LeagueFreeEnter_Reset_Time) + "; the league has no window");
    return false;
  }
  // Stores the start of the running window, not the moment of the call. The entry count is set to
  // the table's amount, so unused entries do not add up.
  league->_FreeEnterStartTime = DateText::Format(
      GetDeliveryWindowStart(MyServerTime::_CurrentTime, config->_LeagueFreeEnter_Reset_Time));
  league->_FreeEnterCount = config->_League_FreeEnter;
  return true;
}

// The price is the first cost plus one step per refill already bought: costs {10, 5} with 3 bought
// give 25, if the maximum allows. Without a record or config it is the maximum, so a failure never
// makes a refill cheap.
std::int32_t MyUtil::GetLeagueRefillCost() {
  const MyLeagueData* league = League("GetLeagueRefillCost");
  const Config_DbRow* config = GetConfigDB();
  if (!league || !config) return kMaxLeagueRefillCost;
  const std::vector<int>& cost = config->_Reset_League_FreeEnter_Cost;
  // An empty list also costs the maximum; a list with one entry gives a flat price.
  const std::int64_t first = cost.empty() ? kMaxLeagueRefillCost : cost[0];
  const std::int64_t step = cost.size() < 2 ? 0 : cost[1];
  // A damaged count (negative, or so large the product overflows) still gives a price in range.
  const std::int64_t bought = std::clamp<std::int64_t>(league->_ResetFreeEnterCount, 0, kMaxLeagueRefillCost);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(first + bought * step, 0, kMaxLeagueRefillCost));
}

std::shared_ptr<StageData> MyUtil::GetLeagueStageData(MyLeagueMode LeagueMode, bool IsItemMode) {
  auto request = std::make_shared<StageData>();
  request->_StageMode = StageMode::League;
  request->_LeagueMode = LeagueMode;
  request->_IsItemMode = IsItemMode;
  return request;
}

std::shared_ptr<ServerPlayer> MyUtil::GetCurrentMyServerPlayer() {
  if (!UserMgr::Singleton) {
    engine::Log::Error("MyUtil.GetCurrentMyServerPlayer: no record owner");
    return nullptr;
  }
  return GetServerPlayerWithCharDataIndex(UserMgr::Singleton->_QVUserData._CurrentCharIndex);
}

// UnpackServerPlayer undoes these steps in reverse order (unzip, Base64, JSON), so a change here
// needs the matching change there.
std::string MyUtil::PackServerPlayer(const ServerPlayer& player) {
  return Zipper::ZipString(engine::Base64::Encode(RecordJson::Dump(player)));
}

float MyUtil::GetUniquePointWithServerPlayer(const ServerPlayer& player) {
  return GetUniquePointWithPassive(player.Passive);
}

// Each refused step logs a warning that starts with `who` and gives null, so callers must check
// the result.
std::shared_ptr<ServerPlayer> MyUtil::UnpackServerPlayer(std::string_view packed, std::string_view who) {
  const auto refuse = [&](const std::string& why) -> std::shared_ptr<ServerPlayer> {
    engine::Log::Warning(std::string(who) + ": a profile that does not read (" + why + ")");
    return nullptr;
  };
  const std::optional<std::string> ascii = Zipper::UnzipString(packed);
  if (!ascii) return refuse("not packed");
  // The unpacked count may pad the text with NULs.
  const std::string_view text(ascii->c_str());
  const std::optional<std::string> bytes = engine::Base64::Decode(text);
  if (!bytes) return refuse("not Base64");
  // Broken UTF-8 is repaired before parsing. A std::exception from the parse turns into a refusal
  // instead of reaching the caller.
  try {
    return std::make_shared<ServerPlayer>(RecordJson::Parse<ServerPlayer>(engine::Utf8::Repair(*bytes)));
  } catch (const std::exception& e) {
    return refuse(e.what());
  }
}

}  // namespace qv
