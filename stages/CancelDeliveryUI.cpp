/*
 * Shows the accepted mission and lets the player go to its stage, give it up or close the dialog.
 * The opener makes the screen from its template and then calls SetDeliveryData, which fills the
 * labels. The three buttons end in TouchClose, after their own work where they have any.
 */
#include "stages/CancelDeliveryUI.h"

#include <string>
#include <utility>

#include "core/AlertType.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "engine/object/Resources.h"
#include "engine/random/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "stages/DeliveryData.h"
#include "stages/DeliveryScreenParts.h"
#include "stages/EquipPotionUI.h"
#include "stages/MyDeliveryData.h"
#include "stages/StageListUI.h"

namespace qv {

namespace {
// Above the board screen's depth of 300.
constexpr int kDepth = 400;
}  // namespace

// Keeps a share of the mission, which TouchGotoDelivery reads later. A null mission leaves the
// labels as the template made them.
void CancelDeliveryUI::SetDeliveryData(std::shared_ptr<DeliveryData> mission) {
  _DeliveryData = std::move(mission);
  if (!_DeliveryData) return;
  DeliveryScreenParts::ShowTheme(_ThemeObj.Get(), _DeliveryData->_ThemeCode);
  if (engine::Label* name = _StageNameLabel.Get())
    name->SetText(MyUtil::GetStageName(_DeliveryData->_StageCode));
  // The key is built from a random line number, so a draw of 2 gives "Accept_Text_02". The zero is
  // part of the prefix, so kMasterLines has to stay below 10.
  if (engine::Label* talk = _MasterTalkLabel.Get())
    talk->SetText(MyUtil::GetLocalizeTextWithKey(
        "Accept_Text_0" + std::to_string(engine::Random::RangeInclusive(1, kMasterLines))));
}

void CancelDeliveryUI::SetUnAccept() {
  // Clears the flag on the whole list, not just on _DeliveryData: DeliveryBoardUI opens this
  // dialog for the first accepted mission it finds, so a flag left behind would bring it back.
  if (MyDeliveryData* board = DeliveryScreenParts::Board())
    for (const std::shared_ptr<DeliveryData>& mission : board->_DeliveryList)
      if (mission && mission->_Accept) mission->_Accept = false;
  DeliveryScreenParts::Save();
  MyUtil::ShowAlertWithLocalizeKey(AlertType::Normal, "Sel_Delivery_02");
  TouchClose();
}

void CancelDeliveryUI::TouchGotoDelivery() {
  // The theme is static state of the stage list. It is set before the next screen is made, so that
  // screen already finds this mission's theme there.
  if (_DeliveryData) StageListUI::_ThemeCode = std::to_string(_DeliveryData->_ThemeCode);
  SimpleScript::MakeObjectWithParent(EquipPotionUI::kPath, DeliveryScreenParts::UIRoot());
  TouchClose();
}

void CancelDeliveryUI::TouchClose() { engine::Destroy(&_gameObject()); }

void CancelDeliveryUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = TemplateParts::Screen("CancelDeliveryUI", kDepth);
    auto& dialog = root.AddComponent<CancelDeliveryUI>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {640, 460}).GetGameObject();
    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("CancelDelivery_Title_01"), 2, {0, 190},
                        {400, 50});
    dialog._ThemeObj = &DeliveryScreenParts::ThemeIcons(ui, 2, {-220, 120});
    dialog._StageNameLabel = &TemplateParts::Text(ui, "StageName", "", 3, {40, 120}, {380, 44});
    TemplateParts::Picture(ui, "Master", "Portrait_Master_01", 2, {120, 140})
        .GetTransform()
        .SetLocalPosition({-220, -10, 0});
    dialog._MasterTalkLabel = &TemplateParts::Text(ui, "MasterTalk", "", 3, {60, -10}, {420, 120});
    TemplateParts::CaptionButton(ui, "GoBtn", "CancelDelivery_Go_01", 3, {-210, -160})
        .onClick.Add(&dialog, &CancelDeliveryUI::TouchGotoDelivery);
    TemplateParts::CaptionButton(ui, "UnAcceptBtn", "CancelDelivery_Cancel_01", 3, {0, -160})
        .onClick.Add(&dialog, &CancelDeliveryUI::SetUnAccept);
    TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 3, {210, -160})
        .onClick.Add(&dialog, &CancelDeliveryUI::TouchClose);
    return &root;
  });
}

}  // namespace qv
