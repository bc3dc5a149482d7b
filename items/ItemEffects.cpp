/*
 * Registers the template of the automatic-renewal effect, a picture with a caption on a screen of
 * its own.
 */
#include "items/ItemEffects.h"

#include <string>

#include "core/AutoDestroy.h"
#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "engine/object/Resources.h"
#include "engine/ui/Sprite.h"

namespace qv {

void ItemEffects::RegisterTemplates() {
  engine::Resources::Register(std::string(MyUtil::kAutoBuffEffectPath), [] {
    engine::GameObject& root = TemplateParts::Screen("AutoBuff_Effect_UI", 900);
    TemplateParts::Picture(root, "Effect", "AutoBuff_Effect", 1, {240, 240});
    TemplateParts::Text(root, "Label", MyUtil::GetLocalizeTextWithKey("AutoBuff_01"), 2, {0, -150},
                        {400, 60});
    // Set on the template, so whatever is made from it carries the 1.5 second lifetime and no
    // caller has to remove it.
    root.AddComponent<AutoDestroy>().DestroyTime = kAutoBuffEffectSeconds;
    return &root;
  });
}

}  // namespace qv
