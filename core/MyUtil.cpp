#include "core/MyUtil.h"

#include "core/UserMgr.h"
#include "tables/Config_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

// Looked up on every call: nothing of the row is kept.
const Config_DbRow* MyUtil::GetConfigDB() { return TableRegistry::_Config_DB->GetRow(UserMgr::_ConfigCode); }

}  // namespace qv
