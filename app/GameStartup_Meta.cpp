#include "app/GameStartup.h"
#include "meta/MessageUI.h"
#include "meta/SetNickUI.h"

namespace qv {

void GameStartup::RegisterMeta() {
  SetNickUI::RegisterTemplates();
  MessageUI::RegisterTemplates();
}

}  // namespace qv
