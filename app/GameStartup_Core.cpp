/*
 * Registers the core templates, such as sound, alerts, loading and server time, and then the title
 * manager's scene. Register() calls this before the other parts.
 */
#include "app/GameStartup.h"
#include "core/AlertUI.h"
#include "core/BlockUI.h"
#include "core/ETCMenuUI.h"
#include "core/FIFO.h"
#include "core/GameOffUI.h"
#include "core/MyAudioMgr.h"
#include "core/MyLoadingUI.h"
#include "core/MyServerTime.h"
#include "core/SystemAlertUI.h"
#include "core/TitleMgr.h"

namespace qv {

void GameStartup::RegisterCore() {
  MyAudioMgr::RegisterTemplates();
  AlertUI::RegisterTemplates();
  SystemAlertUI::RegisterTemplates();
  BlockUI::RegisterTemplates();
  MyLoadingUI::RegisterTemplates();
  MyServerTime::RegisterTemplates();
  FIFO::RegisterTemplates();
  GameOffUI::RegisterTemplates();
  ETCMenuUI::RegisterTemplates();
  TitleMgr::RegisterScene();
}

}  // namespace qv
