#include "app/GameStartup.h"
#include "battle/MainUIMgr.h"

namespace qv {

void GameStartup::RegisterBattle() { MainUIMgr::RegisterMainUI(); }

}  // namespace qv
