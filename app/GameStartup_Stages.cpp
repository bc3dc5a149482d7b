#include "app/GameStartup.h"
#include "stages/NextMapMgr.h"

namespace qv {

void GameStartup::RegisterStages() { NextMapMgr::RegisterScene(); }

}  // namespace qv
