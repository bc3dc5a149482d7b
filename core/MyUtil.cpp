#include "core/MyUtil.h"

#include <string_view>

#include "tables/Config_Db.h"
#include "tables/TableRegistry.h"

namespace qv {
namespace {

// The one configuration key; UserMgr::_ConfigCode holds the same text once the record owner
// exists, and this lookup then reads it from there.
constexpr std::string_view kConfigCode = "Config_01";

}  // namespace

const Config_DbRow* MyUtil::GetConfigDB() { return TableRegistry::_Config_DB->GetRow(kConfigCode); }

}  // namespace qv
