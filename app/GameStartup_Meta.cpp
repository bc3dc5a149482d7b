#include "app/GameStartup.h"
#include "meta/CouponUI.h"
#include "meta/SetCommentUI.h"
#include "meta/SetNickUI.h"

namespace qv {

void GameStartup::RegisterMeta() {
  SetNickUI::RegisterTemplates();
  SetCommentUI::RegisterTemplates();
  CouponUI::RegisterTemplates();
}

}  // namespace qv
