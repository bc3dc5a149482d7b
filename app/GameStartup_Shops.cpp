#include "app/GameStartup.h"
#include "shops/AdGiftBox.h"
#include "shops/DailyLoginRewardUI.h"
#include "shops/MyAdMgr.h"

namespace qv {

void GameStartup::RegisterShops() {
  MyAdMgr::RegisterTemplates();
  DailyLoginRewardUI::RegisterTemplates();
  AdGiftBox::RegisterTemplates();
}

}  // namespace qv
