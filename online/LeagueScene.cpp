/*
 * Builds the league hub in code and registers it together with the popups that belong to it. Build
 * creates the clock, then the manager, then the widgets, and stores references to many of them in
 * the manager. The row of main buttons calls LeagueMainBtn, while the podium slots, the lock and
 * the help button call the manager. The lock, the explanation panel and the no-rank text start
 * hidden. RegisterScene has to run before the scene or one of its popups is asked for by name.
 */
#include "online/LeagueScene.h"

#include <string>

#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiRoot.h"
#include "online/FinishLeagueUI.h"
#include "online/LeagueBattleMenuUI.h"
#include "online/LeagueInfoUI.h"
#include "online/LeagueMainBtn.h"
#include "online/LeagueMgr.h"
#include "online/LeagueRankUI.h"
#include "online/LeagueRewardInfoUI.h"
#include "online/LeagueTimerMgr.h"

namespace qv {

namespace {

constexpr int kScreensDepth = 100;
constexpr int kNoticeDepth = 360;

// The notice that battles are closed for the rest of the season.
engine::GameObject* BuildNoBattleUI() {
  engine::GameObject& root = TemplateParts::Screen("NoBattleUI", kNoticeDepth);
  TemplateParts::Backdrop(root, 0);
  engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {560, 280}).GetGameObject();
  TemplateParts::Text(ui, "Text", MyUtil::GetLocalizeTextWithKey("League_NoBattle_01"), 2, {0, 40},
                      {500, 120});
  engine::Button& close = TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 3, {0, -90});
  // The button is a descendant of the root it captures by reference, so the reference holds for as
  // long as the button can be pressed.
  close.onClick.Add([&root] { engine::Destroy(&root); });
  return &root;
}

}  // namespace

void LeagueScene::Build(engine::Scene&) {
  TemplateParts::MainCamera();

  engine::GameObject& ui = engine::UiRoot::Create("UI Root").GetGameObject();
  TemplateParts::WalletBar(ui, {0, 330}, 2);
  TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("League_Title_01"), 2, {0, 270}, {600, 50});
  engine::Label& dates = TemplateParts::Text(ui, "TimeLabel", "", 2, {0, 225}, {500, 36});

  // The free-entry clock first: its start begins the first season before the manager reads it.
  engine::GameObject::Create("LeagueTimerMgr").AddComponent<LeagueTimerMgr>();
  // The manager is added before its widgets exist, since the click handlers below need its
  // address; its references are filled in step by step until Build ends.
  LeagueMgr& mgr = engine::GameObject::Create("LeagueMgr").AddComponent<LeagueMgr>();
  mgr._TimeLabel = &dates;

  engine::GameObject& podium = engine::GameObject::Create("Podium", &ui);
  podium.GetTransform().SetLocalPosition({0, 60, 0});
  // Places count from 1 because the number is also the slot's name and caption; the slot's index
  // in _RankObj is one less.
  for (int place = 1; place <= static_cast<int>(LeagueMgr::kPodiumSlots); ++place) {
    engine::GameObject& slot =
        TemplateParts::Picture(podium, std::to_string(place), "Slot_BG", 3, {200, 240}).GetGameObject();
    // Slots stand 240 apart: place 1 lands at -360, place 2 at -120, place 3 at 120 and place 4 at
    // 360, which centres a row of four.
    slot.GetTransform().SetLocalPosition({-360.0f + 240.0f * static_cast<float>(place - 1), 0, 0});
    TemplateParts::Text(slot, "Place", std::to_string(place) + ".", 4, {-70, 100}, {60, 30});
    TemplateParts::Text(slot, "Loading", MyUtil::GetLocalizeTextWithKey("League_Loading_01"), 4, {0, 0},
                        {180, 30});
    TemplateParts::Text(slot, "Blank", MyUtil::GetLocalizeTextWithKey("League_Blank_01"), 4, {0, 40},
                        {180, 30});
    TemplateParts::Text(slot, "Nick", "", 4, {0, -70}, {190, 30});
    TemplateParts::Text(slot, "Title", "", 4, {0, -95}, {190, 26});
    TemplateParts::Text(slot, "RankPoint", "", 4, {0, -120}, {190, 26});
    // The slot goes along as the argument, so one handler serves the whole podium and can tell
    // which slot was pressed.
    slot.AddComponent<engine::Button>().onClick.Add(&mgr, &LeagueMgr::ShowAnotherPlayerUI, &slot);
    mgr._RankObj.emplace_back(&slot);
  }
  engine::GameObject& noRank =
      TemplateParts::Text(ui, "NoRankUI", MyUtil::GetLocalizeTextWithKey("League_NoRank_01"), 3, {0, 60},
                          {700, 60})
          .GetGameObject();
  noRank.SetActive(false);
  mgr._NoRankUI = &noRank;

  engine::GameObject& buttons = engine::GameObject::Create("MainBtn", &ui);
  LeagueMainBtn& main = buttons.AddComponent<LeagueMainBtn>();
  mgr._MainBtn = &buttons;
  // Makes one button of the bottom row, bound to a LeagueMainBtn method, and returns its object so
  // that the manager can keep it. The click is given the component's address and the method, not
  // this local helper.
  const auto button = [&](const char* name, const char* caption, float x, void (LeagueMainBtn::*press)()) {
    engine::Button& b = TemplateParts::CaptionButton(buttons, name, caption, 3, {x, -300});
    b.onClick.Add(&main, press);
    return &b.GetGameObject();
  };
  button("BattleBtn", "League_Battle_01", -400, &LeagueMainBtn::ShowLeagueBattleUI);
  mgr._RankBtn = button("RankBtn", "League_Rank_01", -200, &LeagueMainBtn::ShowAllRankUI);
  button("InfoBtn", "League_Info_01", 0, &LeagueMainBtn::ShowLeagueInfoUI);
  button("InventoryBtn", "League_Inven_01", 200, &LeagueMainBtn::ShowMyInventory);
  mgr._CloseUI = button("LobbyBtn", "League_Lobby_01", 400, &LeagueMainBtn::GotoLobby);
  // Over the battle button on the season's last day.
  engine::Button& lock =
      TemplateParts::CaptionButton(ui, "BattleBtnLock", "League_Locked_01", 5, {-400, -300});
  // The lock shares the battle button's position, -400 and -300, but its press goes to the manager
  // instead of LeagueMainBtn, so no battle menu is asked for from here.
  lock.onClick.Add(&mgr, &LeagueMgr::TouchBattleBtnLock);
  lock.GetGameObject().SetActive(false);
  mgr._BattleBtnLock = &lock.GetGameObject();

  engine::GameObject& info = TemplateParts::Picture(ui, "InfoUI", "Popup_BG", 6, {640, 300}).GetGameObject();
  TemplateParts::Text(info, "Text", MyUtil::GetLocalizeTextWithKey("League_Explain_01"), 7, {0, 30},
                      {600, 200});
  engine::Button& hide = TemplateParts::CaptionButton(info, "CloseBtn", "Item_Close_01", 7, {0, -110});
  hide.onClick.Add([&info] { info.SetActive(false); });
  info.SetActive(false);
  mgr._InfoUI = &info;
  TemplateParts::CaptionButton(ui, "HelpBtn", "League_Help_01", 3, {520, 270})
      .onClick.Add(&mgr, &LeagueMgr::TouchInfoUI);

  engine::GameObject& screens = engine::GameObject::Create("MainUI", &ui);
  screens.AddComponent<engine::Panel>().SetDepth(kScreensDepth);
  mgr._MainUI = &screens;
}

void LeagueScene::RegisterScene() {
  LeagueMgr::Register();
  LeagueBattleMenuUI::RegisterTemplates();
  FinishLeagueUI::RegisterTemplates();
  LeagueRankUI::RegisterTemplates();
  LeagueInfoUI::RegisterTemplates();
  LeagueRewardInfoUI::RegisterTemplates();
  // The builder is passed on, not called, so the notice's text is looked up when the notice is
  // made, not at registration.
  engine::Resources::Register(std::string(LeagueMgr::kNoBattlePath), BuildNoBattleUI);
  engine::SceneManager::Register(std::string(LeagueMgr::kSceneName), Build);
}

}  // namespace qv
