/*
 * Builds the warning dialog and answers its two buttons in different ways: going on destroys the
 * dialog at once, while cancelling only sets a flag and leaves the dialog in place. Code that
 * waits on the dialog can therefore tell the answers apart by whether the object is gone or
 * _isCancel is set.
 */
#include "stages/WarningStageUI.h"

#include <string>

#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "engine/object/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"

namespace qv {

namespace {
constexpr int kPanelDepth = 400;
}

void WarningStageUI::TouchGoOn() { engine::Destroy(&_gameObject()); }

// The object must outlive this call, because the flag is stored in it.
void WarningStageUI::TouchCancel() { _isCancel = true; }

void WarningStageUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = TemplateParts::Screen("WarningStageUI", kPanelDepth);
    auto& dialog = root.AddComponent<WarningStageUI>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {560, 320}).GetGameObject();
    TemplateParts::Text(ui, "Text", MyUtil::GetLocalizeTextWithKey("WarningStage_01"), 2, {0, 50},
                        {500, 140});
    TemplateParts::CaptionButton(ui, "GoOnBtn", "WarningStage_GoOn_01", 3, {-120, -100})
        .onClick.Add(&dialog, &WarningStageUI::TouchGoOn);
    TemplateParts::CaptionButton(ui, "CancelBtn", "SystemAlertUI_Cancle", 3, {120, -100})
        .onClick.Add(&dialog, &WarningStageUI::TouchCancel);
    return &root;
  });
}

}  // namespace qv
