#include <algorithm>
#include <string>

#include "core/MyUtil.h"
#include "tables/BlackSmith_Db.h"
#include "tables/ContentKeys.h"
#include "tables/ContentReaders.h"
#include "tables/TableRegistry.h"

namespace qv {

int MyUtil::GetBlackSmithMaxLv() {
  return ContentReaders::Count(*TableRegistry::_BlackSmith_DB, ContentKeys::BlackSmith);
}

int MyUtil::GetBlackSmithStamina(int smithLevel) {
  const BlackSmith_DbRow* row =
      TableRegistry::_BlackSmith_DB->GetRow(ContentKeys::BlackSmith(std::max(smithLevel, 1)));
  return row ? row->_Stamina : 0;
}

int MyUtil::MaxBPCount(int smithLevel) {
  const BlackSmith_DbRow* row =
      TableRegistry::_BlackSmith_DB->GetRow(ContentKeys::BlackSmith(std::max(smithLevel, 1)));
  return row ? row->_Max_BP_Count : 0;
}

std::string MyUtil::GetEnchantDBCode(int itemLevel, int enchantCount) {
  return ContentKeys::Enchant(itemLevel, enchantCount);
}

}  // namespace qv
