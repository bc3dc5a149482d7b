/*
 * Fills in the text of a floating heal label, points its follow script at the unit, and registers
 * the template that builds it. SetHpText works on an instance of that template, which carries both
 * the text and the follow script it looks for.
 */
#include "combat/HpLabel.h"

#include <string>

#include "core/AutoDestroy.h"
#include "core/MyUtil.h"
#include "core/SetWorldPostionToUIScreenScript.h"
#include "core/TemplateParts.h"
#include "engine/object/Resources.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"

namespace qv {

void HpLabel::SetHpText(std::int32_t sender, engine::GameObject& MyChar) {
  // The plus sign is fixed text, so sender is a plain amount: 50 ends the label in " +50".
  if (_Text) _Text->SetText(MyUtil::GetLocalizeTextWithKey("HP") + " +" + std::to_string(sender));
  if (auto* follow = GetComponent<SetWorldPostionToUIScreenScript>()) follow->SetTarget(MyChar);
}

void HpLabel::RegisterTemplates() {
  engine::Resources::Register(kPath, [] {
    engine::GameObject& root = engine::GameObject::Create("HpLabel_UI");
    root.AddComponent<engine::Widget>().SetDepth(40);
    root.AddComponent<SetWorldPostionToUIScreenScript>();
    HpLabel& label = root.AddComponent<HpLabel>();
    label._Text = &TemplateParts::Text(root, "Label", "", 41, {0, 60}, {200, 40});
    // The template removes its own label.
    root.AddComponent<AutoDestroy>().DestroyTime = kShowSeconds;
    return &root;
  });
}

}  // namespace qv
