/*
 * Offers the gacha packages as buttons and carries out a purchase. BuildMenu writes each package's
 * count into the button's name and its price into a label, and ReadPackage reads both back when
 * the button is pressed. StartGacha then goes through its checks, the draw, the charge and the
 * show in that order, so a refusal at one step leaves the later ones undone.
 */
#include "shops/GachaMenuUI.h"

#include <optional>
#include <string>

#include "core/AlertType.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "shops/GachaMainUI.h"
#include "shops/GachaSceneData.h"
#include "shops/ShopAmount.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 400;

engine::GameObject* BuildMenu() {
  const GachaSceneData data = GachaSceneData::FromData();
  engine::GameObject& root = TemplateParts::Screen("GachaMenuUI", kPanelDepth);
  auto& menu = root.AddComponent<GachaMenuUI>();
  TemplateParts::Picture(root, "BG", "Popup_BG", 0, {760, 360});
  TemplateParts::Text(root, "Title", MyUtil::GetLocalizeTextWithKey("Gacha_Menu_Title_01"), 1, {0, 140},
                      {600, 50});
  menu._Effect = &TemplateParts::Picture(root, "Effect", "Gacha_Menu_Effect", 1, {760, 360}).GetGameObject();
  menu._Effect->SetActive(false);
  // Buttons are placed 240 apart from the left, so three packages stand at -240, 0 and 240.
  float x = -240.0f;
  for (const GachaSceneData::Package& package : data.packages) {
    // The part after the comma is what ReadPackage takes as the number of draws, so the name is
    // data and not just a label.
    engine::GameObject& button =
        TemplateParts::Picture(root, package.name + "," + package.count, "Gacha_Package", 2, {200, 200})
            .GetGameObject();
    button.GetTransform().SetLocalPosition({x, 0, 0});
    // The draws first: they are the button's caption.
    TemplateParts::Text(button, "Draws", MyUtil::GetLocalizeTextWithKey("Gacha_Draws_01", package.count), 3,
                        {0, 40}, {190, 40});
    TemplateParts::Text(button, "Cost", package.cost, 3, {0, -50}, {190, 40});
    button.AddComponent<engine::Button>().onClick.Add(&menu, &GachaMenuUI::StartGacha, &button);
    x += 240.0f;
  }
  TemplateParts::CaptionButton(root, "GachaMenuCloseBtn", "Gacha_Menu_Close_01", 2, {0, -140})
      .onClick.Add(&menu, &GachaMenuUI::TouchClose);
  return &root;
}

}  // namespace

void GachaMenuUI::Start() {
  // The effect is built hidden and is shown on about one opening in five.
  if (engine::GameObject* effect = _Effect.Get())
    effect->SetActive(SimpleScript::CheckProbability(kEffectPercent));
}

bool GachaMenuUI::ReadPackage(const engine::GameObject& button, Package& package) {
  const engine::Transform* costChild = button.GetTransform().Find("Cost");
  const engine::Label* cost = costChild ? costChild->GetGameObject().GetComponent<engine::Label>() : nullptr;
  const std::string costText = cost ? cost->Text() : std::string();
  const std::string& name = button.Name();
  const std::size_t comma = name.find(',');
  // Takes the text between the first comma and the second, or up to the end: in "Pack,10" there is
  // no second comma, so the computed length is huge and substr cuts it to the remaining "10". A
  // name without a comma gives an empty text, which is refused below.
  const std::string countText = comma == std::string::npos
                                    ? std::string()
                                    : name.substr(comma + 1, name.find(',', comma + 1) - comma - 1);
  const std::optional<std::int32_t> price = ShopAmount::ReadPositive(costText);
  const std::optional<std::int32_t> count = ShopAmount::ReadPositive(countText);
  if (!price || !count) {
    engine::Log::Error("GachaMenuUI: the package " + name + " (cost \"" + costText +
                       "\") does not read as a price and a count of at least 1; refused");
    return false;
  }
  package.price = *price;
  package.count = *count;
  return true;
}

void GachaMenuUI::StartGacha(engine::GameObject* button) {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr || button == nullptr) return;
  // Drawn items are delivered as messages, so a mailbox that already holds 100 refuses the
  // purchase before anything is drawn; 99 still passes.
  if (owner->_QVUserData._MessageList.size() >= kMailboxLimit) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "ManyMessage_01");
    return;
  }
  Package package;
  if (!ReadPackage(*button, package)) return;
  GachaMainUI* controller = GachaMainUI::Singleton.Get();
  // Checked before the draw and the charge, since the controller is needed to deliver the items.
  if (controller == nullptr) {
    engine::Log::Error("GachaMenuUI: there is no gacha scene to draw in");
    return;
  }
  std::vector<std::shared_ptr<ItemData>> items = GachaMainUI::DrawItems(package.count);
  if (items.empty()) return;
  // If the cash cannot be taken, the drawn items are simply dropped; until StartGacha they exist
  // only in this local list.
  if (!owner->SubCash(package.price)) return;
  controller->ReloadGachaPointUI();
  controller->StartGacha(std::move(items));
  // The menu closes only after a completed purchase; each refusal above leaves it open.
  TouchClose();
}

void GachaMenuUI::TouchClose() { engine::Destroy(&GetGameObject()); }

void GachaMenuUI::RegisterTemplates() { engine::Resources::Register(std::string(kPath), BuildMenu); }

}  // namespace qv
