/*
 * Draws delivery missions and fills the player's board with them. ResetDeliveryList empties the
 * board in UserMgr's record, stamps it with the start of the current reset window, and asks
 * GetNewDeliveryData for one mission at a time until the configured count is reached or a draw
 * fails. A mission joins a drawn stage and its rewards with up to four heroes. Hero names and
 * pictures are counted by probing numbers from 1 upward, so their numbering must have no gaps.
 */
#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DateText.h"
#include "core/MyServerTime.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/random/Random.h"
#include "stages/DeliveryData.h"
#include "stages/HeroPictures.h"
#include "stages/MyDeliveryData.h"
#include "stages/StageReaders.h"
#include "tables/Config_Db.h"
#include "tables/Delivery_Db.h"

namespace qv {

namespace {

constexpr int kHoursPerDay = 24;

// `count` distinct numbers from 1..available in drawn order: each pick is uniform among those
// not drawn yet, which is what redrawing repeats would give, without unbounded retries.
std::vector<int> DistinctNumbers(int count, int available, std::string_view what) {
  // Asking for more than exist is only logged; the loop below then ends when the pool is empty, so
  // the result is shorter than count.
  if (count > available)
    engine::Log::Error("MyUtil: " + std::to_string(count) + " distinct " + std::string(what) + " asked, " +
                       std::to_string(available) + " exist");
  std::vector<int> left;
  for (int n = 1; n <= available; ++n) left.push_back(n);
  std::vector<int> drawn;
  for (int i = 0; i < count && !left.empty(); ++i) {
    // The upper bound is exclusive, which keeps the index inside the pool. With 1, 2, 3, 4 left,
    // index 1 draws 2 and leaves 1, 3, 4 for the next pick.
    const auto at = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(left.size())));
    drawn.push_back(left[at]);
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(at));
  }
  return drawn;
}

}  // namespace

// Walks up to the first missing key: with names 1 to 3 present, n stops at 4 and the result is 3.
// A name behind a gap is not counted.
int MyUtil::GetHeroNameDBCount() {
  int n = 1;
  while (CheckLocalizeText("HeroNameList/Hero_Name_" + std::to_string(n))) ++n;
  return n - 1;
}

// The same walk over texture names; without picture 1 the result is 0.
int MyUtil::GetHeroDataCount() {
  int n = 1;
  while (engine::Resources::HasName(engine::AssetKind::Texture,
                                    std::string(HeroPictures::kTextureFolder) + HeroPictures::PictureName(n)))
    ++n;
  return n - 1;
}

std::vector<std::string> MyUtil::GetRandomHeroNameCodeList(int Count) {
  std::vector<std::string> keys;
  for (int n : DistinctNumbers(Count, GetHeroNameDBCount(), "hero names"))
    keys.push_back("Hero_Name_" + std::to_string(n));
  return keys;
}

std::vector<std::string> MyUtil::GetRandomHeroCodeList(int Count) {
  std::vector<std::string> names;
  for (int n : DistinctNumbers(Count, GetHeroDataCount(), "hero pictures"))
    names.push_back(HeroPictures::PictureName(n));
  return names;
}

// Returns null when the configuration, the record or a drawable stage is missing;
// ResetDeliveryList stops filling the board on it.
std::shared_ptr<DeliveryData> MyUtil::GetNewDeliveryData() {
  const Config_DbRow* config = GetConfigDB();
  if (!config || !UserMgr::Singleton) return nullptr;
  const std::optional<StageReaders::DeliveryStage> stage = StageReaders::DrawDeliveryStage(
      config->_Theme_Count, UserMgr::Singleton->_QVUserData._OpenStageList, SimpleScript::RangeConvertToInt);
  if (!stage) return nullptr;
  auto mission = std::make_shared<DeliveryData>();
  mission->_ThemeCode = stage->theme;
  mission->_Level = stage->level;
  mission->_StageCode = stage->stageCode;
  const int wanted = engine::Random::RangeInclusive(2, 4);
  // Name i and picture i are one hero, so both lists stop at what the scarcer kind has.
  const int heroes = std::min({wanted, GetHeroNameDBCount(), GetHeroDataCount()});
  // With 4 wanted, 3 names and 10 pictures, the mission goes ahead with 3 heroes and the shortage
  // is logged.
  if (heroes < wanted) {
    engine::Log::Error("MyUtil.GetNewDeliveryData: " + std::to_string(GetHeroNameDBCount()) +
                       " hero names and " + std::to_string(GetHeroDataCount()) +
                       " hero pictures exist; the mission has " + std::to_string(heroes) +
                       " heroes instead of " + std::to_string(wanted));
  }
  mission->_HeroName = GetRandomHeroNameCodeList(heroes);
  mission->_HeroList = GetRandomHeroCodeList(heroes);
  mission->_RewardCoin = SimpleScript::RangeConvertToInt(stage->row->_Reward_Coin);
  mission->_RewardKey = SimpleScript::RangeConvertToInt(stage->row->_Reward_Key);
  mission->_Accept = false;
  mission->_Clear = false;
  return mission;
}

// Windows are counted from midnight: at 17:40 with 5 hours, 17 / 5 * 5 gives 15:00. The last
// window of that day, from 20:00, is cut to 4 hours by the next midnight.
LocalDateTime MyUtil::GetDeliveryWindowStart(LocalDateTime now, int resetHours) {
  // Zero would divide by zero below; a full day makes midnight the only window start.
  if (resetHours < 1) {
    engine::Log::Error("MyUtil.GetDeliveryWindowStart: _Delivery_Reset_Time is " +
                       std::to_string(resetHours) + "; a board lasts the whole day");
    resetHours = kHoursPerDay;
  }
  const auto midnight = std::chrono::floor<std::chrono::days>(now);
  const auto hour = std::chrono::floor<std::chrono::hours>(now - midnight).count();
  return midnight + std::chrono::hours(hour / resetHours * resetHours);
}

void MyUtil::ResetDeliveryList() {
  const Config_DbRow* config = GetConfigDB();
  // Checked before anything is cleared, so a failed reset keeps the old missions and reward.
  if (!UserMgr::Singleton || !config) {
    engine::Log::Error("MyUtil.ResetDeliveryList: no record owner or configuration; the board stays");
    return;
  }
  MyDeliveryData& board = UserMgr::Singleton->_QVUserData._MyDeliveryData;
  board._DeliveryList.clear();
  board._RewardCash = SimpleScript::RangeConvertToInt(config->_Delivery_Done_Reward);
  // Stores the window's start, not the moment of the reset, so two resets in one window write the
  // same time.
  board._StartTime =
      DateText::Format(GetDeliveryWindowStart(MyServerTime::_CurrentTime, config->_Delivery_Reset_Time));
  board._isDoneReward = false;
  for (int i = 0; i < config->_MaxDeliveryCount; ++i) {
    std::shared_ptr<DeliveryData> mission = GetNewDeliveryData();
    if (!mission) {
      engine::Log::Error("MyUtil.ResetDeliveryList: no mission can be drawn; the board holds " +
                         std::to_string(board._DeliveryList.size()));
      // A failed draw ends the filling, and the board keeps the missions drawn so far.
      break;
    }
    board._DeliveryList.push_back(std::move(mission));
  }
}

}  // namespace qv
