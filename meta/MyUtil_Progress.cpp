/*
 * Moves the player's progress forward in the record: event codes, the daily quest's count,
 * achievement values, the login day and the free-pet value. The functions that touch the record
 * reach it through Record(), and without a UserMgr they change nothing; those returning bool then
 * give false. The changes are made in memory, and no function here writes the record to storage
 * itself. Achievements are found by their code, so CheckNewAchievemnet must have added an entry
 * before a value can count towards it.
 */
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <memory>
#include <string>

#include "core/MyUtil.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "meta/MyAchievementData.h"
#include "meta/MyQuestCode.h"
#include "tables/Achievement_Db.h"
#include "tables/Config_Db.h"
#include "tables/ContentKeys.h"
#include "tables/ContentReaders.h"
#include "tables/Quest_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

QVUserData* Record() { return UserMgr::Singleton ? &UserMgr::Singleton->_QVUserData : nullptr; }

}  // namespace

bool MyUtil::CheckEventCode(std::string_view code) {
  const QVUserData* record = Record();
  if (!record) return false;
  const std::vector<std::string>& codes = record->_EventCodeList;
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Keeps the list free of duplicates: a code already held returns false and is not added again, so
// true means the code is new.
bool MyUtil::AddEventCode(std::string_view code) {
  QVUserData* record = Record();
  if (!record || CheckEventCode(code)) return false;
  record->_EventCodeList.emplace_back(code);
  return true;
}

// True means the quest matched, not that the value moved: with a goal of 5, a value of 4 becomes 5
// and a value of 5 stays 5, and both return true. Once _CompleteQuestCount reaches the daily count
// of the config, nothing is counted.
bool MyUtil::CheckQuestCode(MyQuestCode questCode) {
  QVUserData* record = Record();
  const Config_DbRow* config = GetConfigDB();
  if (!record || !config) return false;
  MyQuestData& quest = record->_MyQuestData;
  if (quest._CompleteQuestCount >= config->_DailyQuestCount) return false;
  if (quest._QuestCode != questCode) return false;
  quest._CurrentValue = std::min(quest._CurrentValue + 1, quest._Goal);
  return true;
}

// The detail must match exactly before the other overload checks the kind and counts, so a kill of
// another monster leaves the value alone.
bool MyUtil::CheckQuestCode(MyQuestCode questCode, std::string_view detailCode) {
  QVUserData* record = Record();
  if (!record || record->_MyQuestData._DetailCode != detailCode) return false;
  return CheckQuestCode(questCode);
}

void MyUtil::AddAchievementValue(std::string_view AchievementCode) {
  QVUserData* record = Record();
  if (!record) return;
  for (const auto& achievement : record->_AchievementList) {
    if (achievement->_AchievementCode != AchievementCode) continue;
    // A finished achievement is frozen; an open one may run past its goal, as nothing caps it
    // here.
    if (!achievement->_Done) ++achievement->_CurrentValue;
    return;
  }
}

void MyUtil::AddAchievementAchievement_10(int addCoin) {
  QVUserData* record = Record();
  if (!record) return;
  for (const auto& achievement : record->_AchievementList) {
    if (achievement->_AchievementCode != "Achievement_10") continue;
    if (!achievement->_Done) achievement->_CurrentValue += static_cast<std::int64_t>(addCoin);
    return;
  }
}

void MyUtil::AddAchievementValuePlayTime(std::string_view PlayTime) {
  QVUserData* record = Record();
  if (!record) return;
  std::int64_t minutes = 0;
  // An empty play time counts as 0 minutes. Other text must be a number to its last character, so
  // "90" is read while "90m" is refused.
  if (!PlayTime.empty()) {
    const auto [end, error] = std::from_chars(PlayTime.data(), PlayTime.data() + PlayTime.size(), minutes);
    if (error != std::errc() || end != PlayTime.data() + PlayTime.size()) {
      engine::Log::Warning("AddAchievementValuePlayTime: the play time \"" + std::string(PlayTime) +
                           "\" is not a number of minutes; the achievement stays");
      return;
    }
  }
  for (const auto& achievement : record->_AchievementList) {
    if (achievement->_AchievementCode != "Achievement_13") continue;
    // The value is set, not added, because the play time is already a total; whole hours count, so
    // 150 minutes give 2.
    if (!achievement->_Done) achievement->_CurrentValue = minutes / 60;
    return;
  }
}

void MyUtil::CheckNewAchievemnet() {
  QVUserData* record = Record();
  if (!record) return;
  // The list's length stands for the rows already covered, which relies on entries being added in
  // row order without gaps. With 10 entries and 12 rows, rows 11 and 12 are added; a missing row
  // ends the loop so that no gap arises.
  const std::size_t have = record->_AchievementList.size();
  const std::size_t rows = TableRegistry::_Achievement_DB->Rows.size();
  for (std::size_t k = have + 1; k <= rows; ++k) {
    const std::string code = ContentKeys::Achievement(static_cast<int>(k));
    const Achievement_DbRow* row = TableRegistry::_Achievement_DB->GetRow(code);
    if (!row) return;
    auto achievement = std::make_shared<MyAchievementData>();
    achievement->_AchievementCode = code;
    achievement->_Lv = 1;
    if (row->_Goal.empty()) {
      engine::Log::Error(code + " has no goals; its goal is 0");
    } else {
      achievement->_Goal = row->_Goal[0];
    }
    record->_AchievementList.push_back(std::move(achievement));
  }
}

void MyUtil::AddLoginDay() {
  QVUserData* record = Record();
  if (!record) return;
  const Config_DbRow* config = GetConfigDB();
  // The size is made signed before 1 is taken off, so an empty reward list gives -1 instead of
  // wrapping round to a huge number.
  const long long last = config ? static_cast<long long>(config->_Daily_Login_Reward.size()) - 1 : -1;
  if (record->_LoginDay < INT32_MAX) ++record->_LoginDay;
  // The day is an index into the rewards and wraps to the first: with seven rewards last is 6, so
  // day 5 becomes 6 and day 6 becomes 0. Without a config the day is 0.
  if (record->_LoginDay > last || record->_LoginDay < 0) record->_LoginDay = 0;
  static constexpr std::string_view kDialog = "UI/Lobby/DailyLoginRewardUI";
  if (!engine::Resources::Exists(kDialog)) {
    engine::Log::Warning("MyUtil.AddLoginDay: there is no daily-login dialog \"" + std::string(kDialog) +
                         "\" to open for day " + std::to_string(record->_LoginDay));
    return;
  }
  engine::Instantiate(kDialog, GetMainUI());
}

void MyUtil::ResetFreePet() {
  QVUserData* record = Record();
  const Config_DbRow* config = GetConfigDB();
  if (!record || !config) return;
  // An owner of this event code keeps the present value; the refill is for the others.
  if (CheckEventCode("package_1")) return;
  record->freePetValue = config->_Free_Pet_MaxValue;
}

std::string MyUtil::GetPetName(std::string_view PetCode) {
  return GetLocalizeTextWithKey("PetNameList/" + std::string(PetCode));
}

int MyUtil::GetQuestDBCount() { return ContentReaders::Count(*TableRegistry::_Quest_DB, ContentKeys::Quest); }

}  // namespace qv
