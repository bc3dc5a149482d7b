#include "app/GameStartup.h"
#include "stages/NextMapMgr.h"
#include "stages/TalkUI.h"

namespace qv {

void GameStartup::RegisterStages() {
  TalkUI::RegisterTemplates();
  NextMapMgr::RegisterScene();
}

}  // namespace qv
