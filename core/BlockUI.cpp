/*
 * Registers a builder that puts the blocked player's screen together from shared template parts.
 * Its one button is bound to the component on the same root, which hands the press to
 * SimpleScript.
 */
#include "core/BlockUI.h"

#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/ui/Button.h"

namespace qv {

namespace {
// Above every other screen, alerts included.
constexpr int kPanelDepth = 2000;
}  // namespace

void BlockUI::Email() { SimpleScript::SendEmail(); }

void BlockUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = TemplateParts::Screen("BlockUI", kPanelDepth);
    auto& block = root.AddComponent<BlockUI>();
    TemplateParts::Backdrop(root, 0);
    TemplateParts::Picture(root, "Window", "Block_Window", 1, {680, 420});
    TemplateParts::Text(root, "Text", MyUtil::GetLocalizeTextWithKey("BlockUI_Text"), 2, {0, 50}, {620, 220});
    // This is the screen's only control: no part built here hides or destroys it.
    TemplateParts::CaptionButton(root, "Email", "BlockUI_Email", 3, {0, -140})
        .onClick.Add(&block, &BlockUI::Email);
    return &root;
  });
}

}  // namespace qv
