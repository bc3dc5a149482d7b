/*
 * Registers the templates for dialogs, chat, quests, the farm and the tutorial, along with the
 * mini game scene. Register() calls it last, apart from the developer tools.
 */
#include "app/GameStartup.h"
#include "meta/AchievementUI.h"
#include "meta/ChatUI.h"
#include "meta/CouponUI.h"
#include "meta/CurrentKeyUI.h"
#include "meta/FarmMgrUI.h"
#include "meta/FreeBoardUI.h"
#include "meta/MessageUI.h"
#include "meta/MiniGameMgr.h"
#include "meta/MyFarmMgr.h"
#include "meta/NoticeDialogs.h"
#include "meta/OfferWall.h"
#include "meta/QuestUI.h"
#include "meta/SetCommentUI.h"
#include "meta/SetNickUI.h"
#include "meta/TutorialScript.h"

namespace qv {

void GameStartup::RegisterMeta() {
  SetNickUI::RegisterTemplates();
  SetCommentUI::RegisterTemplates();
  CouponUI::RegisterTemplates();
  CurrentKeyUI::RegisterTemplates();
  MessageUI::RegisterTemplates();
  TutorialScript::RegisterTemplates();
  QuestUI::RegisterTemplates();
  AchievementUI::RegisterTemplates();
  MyFarmMgr::RegisterTemplates();
  FarmMgrUI::RegisterTemplates();
  MiniGameMgr::RegisterScene();
  // NoticeUI, GDPR_UI, Review_UI and CPI have no include of their own name; look for them through
  // NoticeDialogs.h and OfferWall.h.
  NoticeUI::RegisterTemplates();
  GDPR_UI::RegisterTemplates();
  Review_UI::RegisterTemplates();
  ChatUI::RegisterTemplates();
  FreeBoardUI::RegisterTemplates();
  CPI::RegisterTemplates();
}

}  // namespace qv
