#include <algorithm>

#include "core/MyUtil.h"
#include "engine/ui/Format.h"
#include "tables/ContentKeys.h"
#include "tables/ContentReaders.h"
#include "tables/League_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

int MyUtil::GetMaxLeagueLv() {
  return ContentReaders::Count(*TableRegistry::_League_DB, ContentKeys::LeagueLevel);
}

int MyUtil::CheckLeagueLevel(int leagueLevel) {
  return std::clamp(leagueLevel, 1, std::max(GetMaxLeagueLv(), 1));
}

std::string MyUtil::GetLeagueTitle(std::int32_t Code) {
  return GetLocalizeTextWithKey("LeagueTitle/LeagueTitle_" +
                                engine::Format::Digits(std::int64_t{Code} + 1, 2));
}

}  // namespace qv
