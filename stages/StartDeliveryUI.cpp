/*
 * Builds a small popup with two buttons and handles their presses. One press opens the equip
 * screen and then closes the popup; the other only closes it. Closing destroys the whole object,
 * so the dialog is made afresh from its registered template each time.
 */
#include "stages/StartDeliveryUI.h"

#include <string>

#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "engine/object/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "stages/DeliveryScreenParts.h"
#include "stages/EquipPotionUI.h"

namespace qv {

namespace {
constexpr int kDepth = 400;
}  // namespace

void StartDeliveryUI::TouchGotoDelivery() {
  // The equip screen is parented to the delivery UI root and not to this dialog, so destroying the
  // dialog right after does not take the new screen with it.
  SimpleScript::MakeObjectWithParent(EquipPotionUI::kPath, DeliveryScreenParts::UIRoot());
  TouchClose();
}

void StartDeliveryUI::TouchClose() { engine::Destroy(&_gameObject()); }

void StartDeliveryUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = TemplateParts::Screen("StartDeliveryUI", kDepth);
    auto& dialog = root.AddComponent<StartDeliveryUI>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {560, 300}).GetGameObject();
    TemplateParts::Text(ui, "Info", MyUtil::GetLocalizeTextWithKey("StartDelivery_Info_01"), 2, {0, 50},
                        {500, 120});
    TemplateParts::CaptionButton(ui, "GoBtn", "StartDelivery_Go_01", 3, {-120, -90})
        .onClick.Add(&dialog, &StartDeliveryUI::TouchGotoDelivery);
    TemplateParts::CaptionButton(ui, "CloseBtn", "StartDelivery_Later_01", 3, {120, -90})
        .onClick.Add(&dialog, &StartDeliveryUI::TouchClose);
    return &root;
  });
}

}  // namespace qv
