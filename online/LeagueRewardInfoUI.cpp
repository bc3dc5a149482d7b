/*
 * Fills the league's reward table and handles its buttons. RegisterTemplates hands the resource
 * system two builders, one for the screen and one for a table slot, so it must run before either
 * is made. The screen's builder stores the grid in the component; Start then reads the bands from
 * the league table, makes a slot for each usable band and writes its texts by child name. The
 * explanation panel is built once, hidden, and only switched on and off, while closing destroys
 * the whole screen.
 */
#include "online/LeagueRewardInfoUI.h"

#include <string>

#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "online/FinishLeagueUI.h"
#include "tables/ContentKeys.h"
#include "tables/League_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 350;

// A child that is missing, or has no label, is passed over without a message, so renaming a slot's
// child in the template leaves that text blank.
void SetChildText(engine::GameObject& parent, std::string_view name, std::string text) {
  if (engine::Transform* child = parent.GetTransform().Find(name))
    if (auto* label = child->GetGameObject().GetComponent<engine::Label>()) label->SetText(std::move(text));
}

}  // namespace

void LeagueRewardInfoUI::Start() {
  engine::GameObject* grid = _Grid.Get();
  if (!grid) return;
  engine::DestroyChildren(grid);
  const int bands = FinishLeagueUI::GetRankDBCount();
  for (int band = 1; band <= bands; ++band) {
    const std::string key = ContentKeys::LeagueRank(band);
    const League_DbRow* row = TableRegistry::_League_DB->GetRow(key);
    // Both sizes are tested before entries 0 and 1 of each list are read below; a band that fails
    // costs only its own slot.
    if (!row || row->_RankRange.size() < 2 || row->_Reward.size() < 2) {
      engine::Log::Warning("LeagueRewardInfoUI: the band " + key + " has no range or reward");
      continue;
    }
    const int first = row->_RankRange[0];
    const int last = row->_RankRange[1];
    engine::GameObject* slot = SimpleScript::MakeObjectWithParent(kSlotPath, grid);
    if (!slot) continue;
    std::string place;
    // The open end is tested first, so 101 to 999 shows only 101 in the Rank_03 text. A single
    // place such as 1 to 1 gives Rank_01 with 1, and 11 to 50 gives Rank_02 with both numbers.
    if (last == kOpenEnd) place = MyUtil::GetLocalizeTextWithKey("Rank_03", std::to_string(first));
    else if (first == last) place = MyUtil::GetLocalizeTextWithKey("Rank_01", std::to_string(first));
    else place = MyUtil::GetLocalizeTextWithKey("Rank_02", std::to_string(first), std::to_string(last));
    SetChildText(*slot, "Rank", std::move(place));
    SetChildText(*slot, "Cash", engine::Format::N0(row->_Reward[0]));
    SetChildText(*slot, "Coin", engine::Format::N0(row->_Reward[1]));
  }
  // Laid out once, after the loop has put the slots under the grid.
  if (auto* layout = grid->GetComponent<engine::Grid>()) layout->Reposition();
}

void LeagueRewardInfoUI::TouchInfoUI() {
  if (engine::Transform* info = _gameObject().GetTransform().Find("InfoUI"))
    info->GetGameObject().SetActive(true);
}

void LeagueRewardInfoUI::HideInfoUI() {
  if (engine::Transform* info = _gameObject().GetTransform().Find("InfoUI"))
    info->GetGameObject().SetActive(false);
}

void LeagueRewardInfoUI::TouchClose() { engine::Destroy(&_gameObject()); }

void LeagueRewardInfoUI::RegisterTemplates() {
  engine::Resources::Register(kSlotPath, [] {
    // Start finds the labels by the names Rank, Cash and Coin, so the two must change together.
    engine::GameObject& slot = engine::GameObject::Create("LeagueInfoSlot");
    TemplateParts::Text(slot, "Rank", "", 3, {-200, 0}, {240, 30});
    TemplateParts::Text(slot, "Cash", "", 3, {40, 0}, {160, 30});
    TemplateParts::Text(slot, "Coin", "", 3, {220, 0}, {160, 30});
    return &slot;
  });
  engine::Resources::Register(kPath, [] {
    engine::GameObject& root = TemplateParts::Screen("LeagueRewardInfoUI", kPanelDepth);
    auto& screen = root.AddComponent<LeagueRewardInfoUI>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {760, 560}).GetGameObject();
    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("LeagueReward_Title_01"), 2, {0, 240},
                        {500, 40});
    TemplateParts::Text(ui, "CashCaption", MyUtil::GetLocalizeTextWithKey("LeagueReward_Cash_01"), 2,
                        {40, 195}, {160, 30});
    TemplateParts::Text(ui, "CoinCaption", MyUtil::GetLocalizeTextWithKey("LeagueReward_Coin_01"), 2,
                        {220, 195}, {160, 30});
    screen._Grid = &TemplateParts::Column(ui, "Grid", {0, 160}, {700, 40}).GetGameObject();
    TemplateParts::CaptionButton(ui, "InfoBtn", "LeagueReward_Info_01", 3, {-150, -230})
        .onClick.Add(&screen, &LeagueRewardInfoUI::TouchInfoUI);
    TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 3, {150, -230})
        .onClick.Add(&screen, &LeagueRewardInfoUI::TouchClose);
    // Hangs from the root beside the main panel, because TouchInfoUI and HideInfoUI look for
    // InfoUI from the screen's own object.
    engine::GameObject& info =
        TemplateParts::Picture(root, "InfoUI", "Popup_BG", 5, {640, 300}).GetGameObject();
    TemplateParts::Text(info, "Text", MyUtil::GetLocalizeTextWithKey("LeagueReward_Explain_01"), 6, {0, 30},
                        {600, 200});
    TemplateParts::CaptionButton(info, "CloseBtn", "Item_Close_01", 6, {0, -110})
        .onClick.Add(&screen, &LeagueRewardInfoUI::HideInfoUI);
    info.SetActive(false);
    return &root;
  });
}

}  // namespace qv
