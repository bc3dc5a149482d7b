#include "app/GameStartup.h"
#include "stages/HeroPictures.h"
#include "stages/NextMapMgr.h"
#include "stages/PauseUI.h"
#include "stages/TalkUI.h"

namespace qv {

void GameStartup::RegisterStages() {
  TalkUI::RegisterTemplates();
  PauseUI::RegisterTemplates();
  HeroPictures::RegisterFromData();
  NextMapMgr::RegisterScene();
}

}  // namespace qv
