/*
 * Lists what the levels of a hero grant, with one row for each level that has a usable table row.
 * SetCharCode reduces the key to the hero's part and starts a rebuild, which clears the old rows,
 * reads the current hero's level, makes the new rows and lays them out. The hero code picks the
 * rows, while the level that locks them comes from GetCurrentCharData.
 */
#include "stages/LevelUpInfoUI.h"

#include <memory>
#include <string>
#include <vector>

#include "combat/PassiveType.h"
#include "core/CodeParts.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "shops/CharData.h"
#include "stages/LevelUpInfoSlot.h"
#include "tables/Char_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

void LevelUpInfoUI::SetCharCode(std::string_view CharCode) {
  const std::vector<std::string_view> parts = CodeParts::Split(CharCode);
  // "Char_01_Lv12" becomes "Char_01". A key with fewer than two parts becomes empty, which clears
  // the list and adds nothing.
  _CharCode = parts.size() >= 2 ? std::string(parts[0]) + "_" + std::string(parts[1]) : std::string();
  ShowLevelUpInfoList();
}

void LevelUpInfoUI::ShowLevelUpInfoList() {
  std::shared_ptr<CharData> hero = MyUtil::GetCurrentCharData();
  // Without a current hero the level is 0, so each row that needs level 1 or more shows as locked.
  const int level = hero ? hero->_Level : 0;
  if (engine::Label* label = _CurrentLvLabel.Get()) label->SetText("Lv." + std::to_string(level));
  engine::GameObject* list = _List.Get();
  if (!list) return;
  // A copy: each destroy leaves the child list at once.
  const std::vector<engine::Transform*> old = list->GetTransform().Children();
  for (engine::Transform* child : old) engine::Destroy(&child->GetGameObject());
  if (_CharCode.empty()) return;
  for (int need : MyUtil::GetCharPassiveLevelList(_CharCode)) {
    const Char_DbRow* row = TableRegistry::_Char_DB->GetRow(MyUtil::GetCharDBCode(_CharCode, need));
    if (!row) continue;
    // Tested before the row is made, so a bad table entry costs one log line and no half-filled
    // row appears.
    if (!PassiveTypeFromName(row->_GetPassive_Type)) {
      engine::Log::Error(MyUtil::GetCharDBCode(_CharCode, need) + ": no stat is named \"" +
                         row->_GetPassive_Type + "\"");
      continue;
    }
    engine::GameObject* made = SimpleScript::MakeObjectWithParent(LevelUpInfoSlot::kPath, list);
    LevelUpInfoSlot* slot = made ? made->GetComponent<LevelUpInfoSlot>() : nullptr;
    // Reaching the level is enough: at hero level 5 the row for 5 is open and the row for 6 is
    // locked.
    if (slot) slot->SetLevelUpInfoSlot(row->_GetPassive_Type, row->_GetPassive_Value, need, level < need);
  }
  if (auto* grid = list->GetComponent<engine::Grid>()) grid->Reposition();
}

void LevelUpInfoUI::RegisterTemplates() {
  LevelUpInfoSlot::RegisterTemplates();
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = engine::GameObject::Create("LevelUpInfoUI");
    LevelUpInfoUI& page = root.AddComponent<LevelUpInfoUI>();
    page._CurrentLvLabel = &TemplateParts::Text(root, "CurrentLv", "", 3, {0, 200}, {200, 40});
    engine::GameObject& list = engine::GameObject::Create("List", &root);
    list.GetTransform().SetLocalPosition({0, 150, 0});
    auto& grid = list.AddComponent<engine::Grid>();
    grid.arrangement = engine::Grid::Arrangement::Vertical;
    grid.cellHeight = 40.0f;
    page._List = &list;
    return &root;
  });
}

}  // namespace qv
