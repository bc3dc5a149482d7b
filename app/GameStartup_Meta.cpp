#include "app/GameStartup.h"
#include "meta/SetCommentUI.h"
#include "meta/SetNickUI.h"

namespace qv {

void GameStartup::RegisterMeta() {
  SetNickUI::RegisterTemplates();
  SetCommentUI::RegisterTemplates();
}

}  // namespace qv
