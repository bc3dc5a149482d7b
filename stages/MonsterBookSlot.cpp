/*
 * Shows one monster of the book and passes a touch on to the page around it. MonsterBookUI makes
 * the slot under its grid and then hands it a prefab name, from which the display name and the
 * picture are both found. The slot keeps that name so that TouchBtn can ask the page for the
 * details.
 */
#include "stages/MonsterBookSlot.h"

#include <string>

#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "stages/MonsterBookUI.h"

namespace qv {

void MonsterBookSlot::SetMonsterPrefabName(std::string name) {
  _MonsterPrefabName = std::move(name);
  ShowSlot();
}

void MonsterBookSlot::ShowSlot() {
  // Sibling indexes start at 0, so the first slot reads "1.". The slot must already hang under the
  // grid, or the number would be wrong.
  if (engine::Label* number = _NumLabel.Get())
    number->SetText(std::to_string(_transform().GetSiblingIndex() + 1) + ".");
  if (engine::Label* name = _NameLabel.Get())
    name->SetText(MyUtil::GetMonsterNameWithPrefabName(_MonsterPrefabName));
  if (engine::Sprite* icon = _IconSprite.Get()) icon->SetSpriteName(_MonsterPrefabName);
}

void MonsterBookSlot::TouchBtn() {
  // The page is looked up at touch time, so a slot outside a book ignores the touch.
  if (MonsterBookUI* book = GetComponentInParent<MonsterBookUI>(true)) book->ShowDetailUI(_MonsterPrefabName);
}

void MonsterBookSlot::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = engine::GameObject::Create("MonsterBookSlot");
    auto& face = root.AddComponent<engine::Sprite>();
    face.SetSpriteName("Slot_BG");
    face.SetDepth(3);
    face.SetSize({260, 80});
    auto& slot = root.AddComponent<MonsterBookSlot>();
    root.AddComponent<engine::Button>().onClick.Add(&slot, &MonsterBookSlot::TouchBtn);
    slot._NumLabel = &TemplateParts::Text(root, "Num", "", 4, {-105, 0}, {40, 30});
    slot._IconSprite = &TemplateParts::Picture(root, "Icon", "", 4, {60, 60});
    slot._IconSprite->GetTransform().SetLocalPosition({-55, 0, 0});
    slot._NameLabel = &TemplateParts::Text(root, "Name", "", 4, {50, 0}, {150, 30});
    return &root;
  });
}

}  // namespace qv
