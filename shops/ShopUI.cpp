/*
 * Builds two templates, the shop hub and the TOC window, and wires the hub's buttons to ShopUI's
 * methods. Three of the buttons open another screen under the main UI through Open, one loads the
 * gacha scene, and the last destroys the hub. The hub stays in place while a screen opened from it
 * is up. The TOC window closes itself through its own UIDestroyScript and doesn't call back.
 */
#include "shops/ShopUI.h"

#include <string>

#include "core/MyUtil.h"
#include "core/ScreenCheck.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UIDestroyScript.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/ui/Button.h"

namespace qv {

namespace {

constexpr std::string_view kWho = "ShopUI";
constexpr int kHubDepth = 300;
// Far above the hub's 300, because the hub is still there behind the window.
constexpr int kTOCDepth = 850;

engine::GameObject* BuildHub() {
  engine::GameObject& root = TemplateParts::Screen("ShopUI", kHubDepth);
  // Added before the buttons, since each onClick binds this component's address.
  auto& hub = root.AddComponent<ShopUI>();
  TemplateParts::Picture(root, "BG", "Popup_BG", 0, {560, 420});
  TemplateParts::Text(root, "Title", MyUtil::GetLocalizeTextWithKey("Shop_Title_01"), 1, {0, 170}, {500, 50});
  TemplateParts::CaptionButton(root, "CharShopBtn", "Shop_CharShop_01", 1, {-120, 70})
      .onClick.Add(&hub, &ShopUI::ShowCharShopUI);
  TemplateParts::CaptionButton(root, "GachaBtn", "Shop_Gacha_01", 1, {120, 70})
      .onClick.Add(&hub, &ShopUI::GotoGachaScene);
  TemplateParts::CaptionButton(root, "PotionShopBtn", "Shop_PotionShop_01", 1, {-120, -30})
      .onClick.Add(&hub, &ShopUI::ShowPotionShopUI);
  TemplateParts::CaptionButton(root, "TOCBtn", "Shop_TOC_01", 1, {120, -30})
      .onClick.Add(&hub, &ShopUI::ShowTOCUI);
  TemplateParts::CaptionButton(root, "ShopCloseBtn", "Shop_Close_01", 1, {0, -150})
      .onClick.Add(&hub, &ShopUI::TouchClose);
  return &root;
}

engine::GameObject* BuildTOC() {
  engine::GameObject& root = TemplateParts::Screen("TOC_UI", kTOCDepth);
  auto& closer = root.AddComponent<UIDestroyScript>();
  TemplateParts::Backdrop(root, 0);
  TemplateParts::Picture(root, "Window", "Popup_BG", 1, {820, 560});
  TemplateParts::Text(root, "Title", MyUtil::GetLocalizeTextWithKey("TOC_Title_01"), 2, {0, 230}, {760, 50});
  TemplateParts::Text(root, "Text", MyUtil::GetLocalizeTextWithKey("TOC_Text_01"), 2, {0, 20}, {760, 360});
  TemplateParts::CaptionButton(root, "TOCCloseBtn", "TOC_Close_01", 3, {0, -230})
      .onClick.Add(&closer, &UIDestroyScript::DestroyUI);
  return &root;
}

// A path whose template isn't ready ends at the check, which gets kWho as the caller's name, and
// nothing is made.
void Open(std::string_view path) {
  if (!ScreenCheck::TemplateReady(path, kWho)) return;
  SimpleScript::MakeObjectWithParent(path, MyUtil::GetMainUI());
}

}  // namespace

void ShopUI::ShowCharShopUI() { Open(kCharShopPath); }

// The lobby is left only once the scene has passed its check; otherwise the hub stays open.
void ShopUI::GotoGachaScene() {
  if (!ScreenCheck::SceneReady(kGachaScene, kWho)) return;
  MyUtil::LoadSceneWithLoading(kGachaScene);
}

void ShopUI::ShowPotionShopUI() { Open(kPotionShopPath); }

void ShopUI::ShowTOCUI() { Open(kTOCPath); }

void ShopUI::TouchClose() { engine::Destroy(&GetGameObject()); }

void ShopUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), BuildHub);
  engine::Resources::Register(std::string(kTOCPath), BuildTOC);
}

}  // namespace qv
