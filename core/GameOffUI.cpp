/*
 * Provides the quit dialog and the two actions behind its buttons. The registered builder puts a
 * backdrop and a popup under one root and wires the confirm button to GameOff and the cancel
 * button to DestroyUI. While a dialog exists, SingleTon refers to the one that woke last.
 */
#include "core/GameOffUI.h"

#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "engine/object/Resources.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"

namespace qv {

namespace {
// Over every screen of a scene, below the alerts and the loading and fade layers.
constexpr int kDepth = 950;
}  // namespace

void GameOffUI::Awake() { SingleTon = this; }

void GameOffUI::OnDestroy() {
  // Cleared only if it still refers to this dialog: when a second one has woken since, the slot is
  // its own and must survive the first one's end.
  if (SingleTon.Get() == this) SingleTon.Reset();
}

void GameOffUI::GameOff() { engine::Device::Quit(); }

void GameOffUI::DestroyUI() { engine::Destroy(&_gameObject()); }

void GameOffUI::RegisterTemplates() {
  engine::Resources::Register(kPath, [] {
    engine::GameObject& root = TemplateParts::Screen("GameOffUI", kDepth);
    GameOffUI& dialog = root.AddComponent<GameOffUI>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {520, 260}).GetGameObject();
    // The text is looked up when the builder runs, not when the template is registered.
    TemplateParts::Text(ui, "Text", MyUtil::GetLocalizeTextWithKey("GameOff_01"), 2, {0, 50}, {460, 80});
    TemplateParts::CaptionButton(ui, "DoneBtn", "GameOff_Done_01", 3, {-120, -70})
        .onClick.Add(&dialog, &GameOffUI::GameOff);
    TemplateParts::CaptionButton(ui, "CancelBtn", "GameOff_Cancel_01", 3, {120, -70})
        .onClick.Add(&dialog, &GameOffUI::DestroyUI);
    return &root;
  });
}

}  // namespace qv
