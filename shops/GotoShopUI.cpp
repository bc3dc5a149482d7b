/*
 * Tells the player which currency is short and leads to the shop that sells it. The opener makes
 * the prompt by its path and then calls SetType, which picks the text; the same type later chooses
 * the shop's tab in GoToShop. Both buttons end in DestroyUI.
 */
#include "shops/GotoShopUI.h"

#include <string>

#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "shops/CoinCrystalShopUI.h"

namespace qv {

namespace {
constexpr int kPanelDepth = 800;
}  // namespace

// Has to be called after the prompt is made: _Type has a default, but the label is built empty and
// nothing else here fills it.
void GotoShopUI::SetType(GotoShopType type) {
  _Type = type;
  ShowText();
}

void GotoShopUI::ShowText() {
  engine::Label* text = _Text.Get();
  if (text == nullptr) return;
  switch (_Type) {
    case GotoShopType::Coin: text->SetText(MyUtil::GetLocalizeTextWithKey("GotoShop_Text_1")); break;
    case GotoShopType::Crystal: text->SetText(MyUtil::GetLocalizeTextWithKey("GotoShop_Text_2")); break;
  }
}

void GotoShopUI::GoToShop() {
  engine::GameObject* shop =
      SimpleScript::MakeObjectWithParent(CoinCrystalShopUI::kPath, MyUtil::GetMainUI());
  if (CoinCrystalShopUI* screen = shop ? shop->GetComponent<CoinCrystalShopUI>() : nullptr)
    screen->SetShopType(std::string(TypeName(_Type)));
  // The prompt closes even if the shop could not be made. It goes last because the tab name above
  // is taken from this object's _Type.
  DestroyUI();
}

void GotoShopUI::DestroyUI() { engine::Destroy(&GetGameObject()); }

// These are fixed identifiers for SetShopType, not text for display, so they must not be
// localized.
std::string_view GotoShopUI::TypeName(GotoShopType type) {
  return type == GotoShopType::Coin ? "Coin" : "Crystal";
}

void GotoShopUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = TemplateParts::Screen("GotoShopUI", kPanelDepth);
    auto& prompt = root.AddComponent<GotoShopUI>();
    TemplateParts::Backdrop(root, 0);
    TemplateParts::Picture(root, "Window", "Popup_BG", 1, {640, 360});
    prompt._Text = &TemplateParts::Text(root, "Text", "", 2, {0, 50}, {580, 160});
    TemplateParts::CaptionButton(root, "GoBtn", "GotoShop_Go_01", 3, {-120, -110})
        .onClick.Add(&prompt, &GotoShopUI::GoToShop);
    TemplateParts::CaptionButton(root, "CloseBtn", "GotoShop_Close_01", 3, {120, -110})
        .onClick.Add(&prompt, &GotoShopUI::DestroyUI);
    return &root;
  });
}

}  // namespace qv
