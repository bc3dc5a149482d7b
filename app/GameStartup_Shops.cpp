/*
 * Registers the templates for advertising, login rewards, shops, characters and skins, and then
 * two scenes, gacha and the secret shop. Like the other parts it has to run before the first scene
 * loads, an order that Start() keeps by calling Register() first.
 */
#include "app/GameStartup.h"
#include "shops/AdGiftBox.h"
#include "shops/CharEvolUI.h"
#include "shops/CharShopUI.h"
#include "shops/CoinCrystalShopUI.h"
#include "shops/DailyLoginRewardUI.h"
#include "shops/GachaScene.h"
#include "shops/GotoShopUI.h"
#include "shops/MyAdMgr.h"
#include "shops/MyCharUI.h"
#include "shops/PotionShopUI.h"
#include "shops/SecretShopScene.h"
#include "shops/ShopUI.h"
#include "shops/SkinUI.h"

namespace qv {

void GameStartup::RegisterShops() {
  MyAdMgr::RegisterTemplates();
  DailyLoginRewardUI::RegisterTemplates();
  AdGiftBox::RegisterTemplates();
  GotoShopUI::RegisterTemplates();
  ShopUI::RegisterTemplates();
  CoinCrystalShopUI::RegisterTemplates();
  PotionShopUI::RegisterTemplates();
  MyCharUI::RegisterTemplates();
  CharEvolUI::RegisterTemplates();
  SkinUI::RegisterTemplates();
  CharShopUI::RegisterTemplates();
  GachaScene::RegisterScene();
  SecretShopScene::RegisterScene();
}

}  // namespace qv
