/*
 * Builds the lobby's portal menu and sends each button to its destination. Dungeon and raid open a
 * party screen on the main UI, the mini-games open a panel of their own, and the league loads a
 * scene. The last two first ask ScreenCheck and do nothing when it refuses. Opening a panel does
 * not close the menu; TouchClose does that.
 */
#include "stages/PotalUI.h"

#include <string>

#include "core/MyUtil.h"
#include "core/ScreenCheck.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "engine/object/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "online/LobbyMainUI.h"
#include "stages/SelectTeamUI.h"

namespace qv {

namespace {
constexpr std::string_view kWho = "PotalUI";
// Below SelectTeamUI's 350, so the party screen opened from here lies above the menu.
constexpr int kPanelDepth = 320;
}  // namespace

// Start calls this once, so the icon shows the flag as it was when the menu opened; a later change
// needs another call.
void PotalUI::CheckLeagueFinish() {
  if (engine::GameObject* icon = _LeagueFinishIcon.Get()) icon->SetActive(LobbyMainUI::_isLeagueFinish);
}

void PotalUI::TouchDungeonBtn() {
  SimpleScript::MakeObjectWithParent(SelectTeamUI::kDungeonPath, MyUtil::GetMainUI());
}

void PotalUI::TouchRaidBtn() {
  SimpleScript::MakeObjectWithParent(SelectTeamUI::kRaidPath, MyUtil::GetMainUI());
}

void PotalUI::TouchMiniGameBtn() {
  if (!ScreenCheck::TemplateReady(kMiniGamePath, kWho)) return;
  SimpleScript::MakeObjectWithParent(kMiniGamePath, MyUtil::GetMainUI());
}

void PotalUI::TouchLeagueBtn() {
  if (!ScreenCheck::SceneReady(kLeagueScene, kWho)) return;
  MyUtil::LoadSceneWithLoading(kLeagueScene);
}

void PotalUI::TouchClose() { engine::Destroy(&_gameObject()); }

void PotalUI::RegisterTemplates() {
  // The dungeon and raid buttons create their screens by path, so those templates are registered
  // along with the menu's own.
  SelectTeamUI::RegisterTemplates();
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = TemplateParts::Screen("PotalUI", kPanelDepth);
    auto& menu = root.AddComponent<PotalUI>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {700, 460}).GetGameObject();
    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("Potal_Title_01"), 2, {0, 190},
                        {400, 40});
    TemplateParts::CaptionButton(ui, "DungeonBtn", "Potal_Dungeon_01", 3, {-120, 80})
        .onClick.Add(&menu, &PotalUI::TouchDungeonBtn);
    TemplateParts::CaptionButton(ui, "RaidBtn", "Potal_Raid_01", 3, {120, 80})
        .onClick.Add(&menu, &PotalUI::TouchRaidBtn);
    TemplateParts::CaptionButton(ui, "MiniGameBtn", "Potal_MiniGame_01", 3, {-120, -30})
        .onClick.Add(&menu, &PotalUI::TouchMiniGameBtn);
    engine::Button& league = TemplateParts::CaptionButton(ui, "LeagueBtn", "Potal_League_01", 3, {120, -30});
    league.onClick.Add(&menu, &PotalUI::TouchLeagueBtn);
    // A child of the league button, so it moves with it. It starts hidden and CheckLeagueFinish
    // decides whether it shows.
    engine::GameObject& mark =
        TemplateParts::Picture(league.GetGameObject(), "LeagueFinish", "Alert_Icon", 5, {30, 30})
            .GetGameObject();
    mark.GetTransform().SetLocalPosition({90, 30, 0});
    mark.SetActive(false);
    menu._LeagueFinishIcon = &mark;
    TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 3, {0, -160})
        .onClick.Add(&menu, &PotalUI::TouchClose);
    return &root;
  });
}

}  // namespace qv
