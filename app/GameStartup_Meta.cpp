#include "app/GameStartup.h"
#include "meta/SetNickUI.h"

namespace qv {

void GameStartup::RegisterMeta() { SetNickUI::RegisterTemplates(); }

}  // namespace qv
