#include <algorithm>

#include "core/MyUtil.h"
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

}  // namespace qv
