/*
 * Lists the weapons and shields the smith can make at the current level, each with its chance,
 * type icon and finished mark. Start calls ShowItemList, which derives the level's code, has
 * GetList pick matching items from that code's draw table, and adds one slot per item to the grid.
 * Item lists and probability lists run in parallel by index, so they have to be cleared and filled
 * together. The two templates supply the slot and the screen around it.
 */
#include "items/BlackSmithLvUpInfo.h"

#include <algorithm>
#include <numeric>

#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UIDestroyScript.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "tables/ContentKeys.h"
#include "tables/Item_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {
constexpr int kPanelDepth = 520;
// These become the names of the icon objects and are compared with the item row's _Type, so the
// spelling must match the table.
constexpr std::string_view kKinds[] = {"Weapon", "Shield", "Accessori"};
}  // namespace

void BlackSmithLvUpInfo::Start() { ShowItemList(); }

// Picks the codes containing the given text, in table order. The weights are appended to the
// member list for that kind as a side effect, one per returned code, so the caller clears those
// lists first.
std::vector<std::string> BlackSmithLvUpInfo::GetList(std::string_view Code) {
  const std::vector<std::string> codes = MyUtil::GetGachaItemCodeList(_BlackSmithCode);
  const std::vector<float> weights = MyUtil::GetGachaItemProbabilityList(_BlackSmithCode);
  std::vector<std::string> listed;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (codes[i].find(Code) == std::string::npos) continue;
    listed.push_back(codes[i]);
    // A weight list shorter than the code list gives 0 for the rest, which keeps both results the
    // same length.
    const float weight = i < weights.size() ? weights[i] : 0.0f;
    if (Code == "Weapon") _WeaponProbability.push_back(weight);
    if (Code == "Shield") _ShieldProbability.push_back(weight);
  }
  return listed;
}

void BlackSmithLvUpInfo::ShowItemList() {
  UserMgr* owner = UserMgr::Singleton.Get();
  engine::GameObject* grid = _Grid.Get();
  if (owner == nullptr || grid == nullptr) return;
  const MyBlackSmith& smith = owner->_QVUserData._MyBlackSmith;
  // Set before the GetList calls, which read the draw table through this member.
  _BlackSmithCode = ContentKeys::BlackSmith(smith._Level);
  const std::vector<float> weights = MyUtil::GetGachaItemProbabilityList(_BlackSmithCode);
  // The sum covers the whole draw table, including codes that are neither weapon nor shield. With
  // weights 30, 50 and an unlisted 20, the slots read 30.0% and 50.0%, so the shown shares need
  // not add up to 100.
  _MaxPercent = std::accumulate(weights.begin(), weights.end(), 0.0f);
  _WeaponProbability.clear();
  _ShieldProbability.clear();
  _WeaponList = GetList("Weapon");
  _ShieldList = GetList("Shield");

  const auto addSlot = [&](const std::string& code, float weight) {
    engine::GameObject* slot = SimpleScript::MakeObjectWithParent(kSlotPath, grid);
    if (slot == nullptr) return;
    if (auto* name = slot->GetComponentInChildren<engine::Label>()) name->SetText(MyUtil::GetItemName(code));
    if (engine::Transform* percent = slot->GetTransform().Find("Percent")) {
      // An empty or zero-weight table gives 0% instead of a division by zero.
      const float share = _MaxPercent > 0.0f ? weight / _MaxPercent * 100.0f : 0.0f;
      if (auto* label = percent->GetGameObject().GetComponent<engine::Label>())
        label->SetText(engine::Format::Fixed(share, 1) + "%");
    }
    const Item_DbRow* row = TableRegistry::_Item_DB->GetRow(code);
    if (engine::Transform* types = slot->GetTransform().Find("Type")) {
      // Leaves on the one icon named like the item's type; without an item row all of them go off.
      for (engine::Transform* kind : types->Children())
        kind->GetGameObject().SetActive(row != nullptr && kind->GetGameObject().Name() == row->_Type);
    }
    const std::vector<std::string>& done = smith._MakeDoneEquipmentList;
    if (engine::Transform* mark = slot->GetTransform().Find("Done"))
      mark->GetGameObject().SetActive(std::find(done.begin(), done.end(), code) != done.end());
  };
  // Weapons come before shields, and the grid is laid out once after the last slot is in.
  for (std::size_t i = 0; i < _WeaponList.size(); ++i) addSlot(_WeaponList[i], _WeaponProbability[i]);
  for (std::size_t i = 0; i < _ShieldList.size(); ++i) addSlot(_ShieldList[i], _ShieldProbability[i]);
  if (auto* layout = grid->GetComponent<engine::Grid>()) layout->Reposition();
}

void BlackSmithLvUpInfo::RegisterTemplates() {
  engine::Resources::Register(std::string(kSlotPath), [] {
    engine::GameObject& slot = engine::GameObject::Create("BlackSmithLvUPSlot");
    TemplateParts::Text(slot, "Name", "", 4, {-120, 0}, {300, 40});
    TemplateParts::Text(slot, "Percent", "", 4, {130, 0}, {120, 40});
    engine::GameObject& types = engine::GameObject::Create("Type", &slot);
    // The kind icons lie on the same spot, which works because ShowItemList shows at most one of
    // them.
    for (std::string_view kind : kKinds) {
      TemplateParts::Picture(types, std::string(kind), "Icon_" + std::string(kind), 4, {36, 36})
          .GetTransform()
          .SetLocalPosition({-300, 0, 0});
    }
    engine::GameObject& done =
        TemplateParts::Text(slot, "Done", MyUtil::GetLocalizeTextWithKey("BlackSmith_Done_01"), 5, {240, 0},
                            {100, 40})
            .GetGameObject();
    done.SetActive(false);
    return &slot;
  });
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = TemplateParts::Screen("BlackSmithLvUPInfo", kPanelDepth);
    auto& info = root.AddComponent<BlackSmithLvUpInfo>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {760, 620}).GetGameObject();
    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("BlackSmith_LvUpInfo_01"), 2, {0, 270},
                        {500, 50});
    engine::GameObject& view = engine::GameObject::Create("Scroll", &ui);
    // The scrolling list gets a panel of its own, one depth step above the screen's.
    view.AddComponent<engine::Panel>().SetDepth(kPanelDepth + 1);
    view.AddComponent<engine::ScrollView>();
    engine::GameObject& list = engine::GameObject::Create("Grid", &view);
    list.GetTransform().SetLocalPosition(engine::Vector2{0, 200});
    auto& grid = list.AddComponent<engine::Grid>();
    grid.arrangement = engine::Grid::Arrangement::Vertical;
    grid.cellWidth = 700;
    grid.cellHeight = 50;
    info._Grid = &list;
    // The close button needs a component to call, and this one sits on the root beside the list's
    // own.
    auto& close = root.AddComponent<UIDestroyScript>();
    TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 4, {0, -270})
        .onClick.Add(&close, &UIDestroyScript::DestroyUI);
    return &root;
  });
}

}  // namespace qv
