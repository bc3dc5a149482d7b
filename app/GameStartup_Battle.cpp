#include "app/GameStartup.h"
#include "battle/Char_Info.h"
#include "battle/MainUIMgr.h"
#include "battle/Unit.h"

namespace qv {

void GameStartup::RegisterBattle() {
  MainUIMgr::RegisterMainUI();
  Unit::RegisterTemplates();
  Char_Info::RegisterTemplates();
}

}  // namespace qv
