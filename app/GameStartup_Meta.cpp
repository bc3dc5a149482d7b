#include "app/GameStartup.h"
#include "meta/CouponUI.h"
#include "meta/MessageUI.h"
#include "meta/SetCommentUI.h"
#include "meta/SetNickUI.h"

namespace qv {

void GameStartup::RegisterMeta() {
  SetNickUI::RegisterTemplates();
  SetCommentUI::RegisterTemplates();
  CouponUI::RegisterTemplates();
  MessageUI::RegisterTemplates();
}

}  // namespace qv
