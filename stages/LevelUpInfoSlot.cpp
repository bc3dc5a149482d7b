/*
 * Registers the builder of one list row under kPath and fills a made row with its level, stat
 * name, value and lock. The row's parts are wired to the slot's references when it is built, with
 * empty texts. LevelUpInfoUI then makes a row by path and calls SetLevelUpInfoSlot on it.
 */
#include "stages/LevelUpInfoSlot.h"

#include <optional>
#include <string>

#include "combat/PassiveType.h"
#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace qv {

void LevelUpInfoSlot::SetLevelUpInfoSlot(std::string_view PassiveName, float Value, int NeedLevel,
                                         bool Locked) {
  // Each reference is tested on its own, so a row that lacks one part still fills the others.
  if (engine::GameObject* lock = _LockIcon.Get()) lock->SetActive(Locked);
  if (engine::Label* level = _Level.Get()) level->SetText("Lv." + std::to_string(NeedLevel));
  const std::optional<PassiveType> type = PassiveTypeFromName(PassiveName);
  // A name that matches no stat leaves the title empty.
  if (engine::Label* title = _Title.Get())
    title->SetText(type ? MyUtil::GetPassiveName(*type) : std::string());
  if (engine::Label* value = _Value.Get()) value->SetText(MyUtil::GetPassiveValueString(PassiveName, Value));
}

void LevelUpInfoSlot::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = engine::GameObject::Create("LevelUpInfoSlot");
    LevelUpInfoSlot& slot = root.AddComponent<LevelUpInfoSlot>();
    slot._Level = &TemplateParts::Text(root, "Level", "", 3, {-180, 0}, {100, 32});
    slot._Title = &TemplateParts::Text(root, "Title", "", 3, {-40, 0}, {180, 32});
    slot._Value = &TemplateParts::Text(root, "Value", "", 3, {120, 0}, {120, 32});
    engine::GameObject& lock =
        TemplateParts::Picture(root, "LockIcon", "Lock_Icon", 4, {32, 32}).GetGameObject();
    // Picture is given only a size here, so the place is set afterwards.
    lock.GetTransform().SetLocalPosition({200, 0, 0});
    slot._LockIcon = &lock;
    return &root;
  });
}

}  // namespace qv
