/*
 * Builds the secret shop scene from code: camera, wallet bar, title, the root for screens opened
 * later, the clock, the manager and four buttons wired to the manager. RegisterScene must run
 * before the scene is loaded by name, since it also supplies the manager's screen root and the
 * templates the goods screen is made from.
 */
#include "shops/SecretShopScene.h"

#include <string>

#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiRoot.h"
#include "shops/SecretShopMgr.h"
#include "shops/SecretShopTimer.h"
#include "shops/SecretShopUI.h"

namespace qv {

namespace {
// The panel that holds opened screens gets this depth; the scene's own title and buttons use 2 and
// 3.
constexpr int kScreensDepth = 100;
}  // namespace

void SecretShopScene::Build(engine::Scene&) {
  TemplateParts::MainCamera();

  engine::GameObject& ui = engine::UiRoot::Create("UI Root").GetGameObject();
  TemplateParts::WalletBar(ui, {0, 330}, 2);
  TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("SecretShop_Title_01"), 2, {0, 260},
                      {600, 50});
  engine::GameObject& screens = engine::GameObject::Create("MainUI", &ui);
  screens.AddComponent<engine::Panel>().SetDepth(kScreensDepth);

  engine::GameObject::Create("SecretShopTimer").AddComponent<SecretShopTimer>();
  SecretShopMgr& mgr = engine::GameObject::Create("SecretShopMgr").AddComponent<SecretShopMgr>();
  // The manager's Start and its button handlers parent their screens here, so it has to be set
  // before they run.
  mgr._MainUI = &screens;
  TemplateParts::CaptionButton(ui, "GoodsBtn", "SecretShop_Goods_01", 3, {-300, -300})
      .onClick.Add(&mgr, &SecretShopMgr::ShowSecretShopUI);
  TemplateParts::CaptionButton(ui, "InventoryBtn", "SecretShop_Inven_01", 3, {-100, -300})
      .onClick.Add(&mgr, &SecretShopMgr::ShowMyInventory);
  TemplateParts::CaptionButton(ui, "TalkBtn", "SecretShop_Talk_01", 3, {100, -300})
      .onClick.Add(&mgr, &SecretShopMgr::TouchShowTalk);
  TemplateParts::CaptionButton(ui, "LobbyBtn", "SecretShop_Lobby_01", 3, {300, -300})
      .onClick.Add(&mgr, &SecretShopMgr::GotoLobby);
}

void SecretShopScene::RegisterScene() {
  SecretShopMgr::Register();
  SecretShopUI::RegisterTemplates();
  engine::SceneManager::Register(std::string(SecretShopMgr::kSceneName), Build);
}

}  // namespace qv
