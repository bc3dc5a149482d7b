#include "app/GameStartup.h"
#include "shops/MyAdMgr.h"

namespace qv {

void GameStartup::RegisterShops() { MyAdMgr::RegisterTemplates(); }

}  // namespace qv
