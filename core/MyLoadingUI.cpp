/*
 * Registers a builder for the waiting overlay and keeps a static reference to the overlay that
 * woke last, through which other code can reach and close it.
 */
#include "core/MyLoadingUI.h"

#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/scene/StaticReset.h"

namespace qv {

namespace {
constexpr int kPanelDepth = 1500;
const bool kResetRegistered = engine::StaticReset::Register([] { MyLoadingUI::Instance.Reset(); });
}  // namespace

void MyLoadingUI::Awake() {
  (void)kResetRegistered;
  // Set without a check for an earlier overlay: a second one takes over the reference, and the
  // first stays open until its own DestroyUI is called.
  Instance = this;
}

void MyLoadingUI::DestroyUI() { engine::Destroy(&GetGameObject()); }

void MyLoadingUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kAdPath), [] {
    engine::GameObject& root = TemplateParts::Screen("LoadingUI_A", kPanelDepth);
    root.AddComponent<MyLoadingUI>();
    // Takes the touches, so nothing behind is pressed while the advertisement plays.
    TemplateParts::Backdrop(root, 0);
    TemplateParts::Text(root, "Text", MyUtil::GetLocalizeTextWithKey("LoadingUI_A_Text"), 1);
    return &root;
  });
}

}  // namespace qv
