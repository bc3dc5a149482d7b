/*
 * Shows the player's league record and handles the purchases and choices made on it. Start reads
 * the chosen title, has the level checked and then calls the Show methods, each of which redraws
 * one group of labels from the stored league data. Button handlers change that data and call the
 * same Show methods again to bring the screen up to date. _CurrentTitleIndex is the title being
 * browsed and becomes the chosen one only through SetLeagueTitle, whereas _MaxTitleCode in the
 * league data is the highest title unlocked. Both count from 0.
 */
#include "online/LeagueInfoUI.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "tables/ContentKeys.h"
#include "tables/League_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 330;

// Points into the data held by UserMgr, so writes through it change the player's data directly. It
// is null without a UserMgr, and callers ask for it anew instead of keeping it.
MyLeagueData* League() {
  UserMgr* owner = UserMgr::Singleton.Get();
  return owner ? &owner->_QVUserData._MyLeagueData : nullptr;
}

void SetText(const engine::Ref<engine::Label>& label, std::string text) {
  if (engine::Label* l = label.Get()) l->SetText(std::move(text));
}

void PlaySound(std::string_view name) {
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound(name);
}

}  // namespace

void LeagueInfoUI::Start() {
  const MyLeagueData* league = League();
  if (!league) return;
  // Taken first, because ShowTitle below draws from this index and not from the stored title.
  _CurrentTitleIndex = league->_TitleCode;
  // Runs before the experience and level are drawn, so that they show the state after the check.
  MyUtil::CheckLeagueLevel();
  ComputeTitleCost();
  ShowWinCount();
  ShowExp();
  ShowTitle();
  ShowLevel();
}

// The price grows by 1000 with each title unlocked: a highest code of 0 costs 1000 and one of 4
// costs 5000. Call it again whenever _MaxTitleCode changes, since the panel and the purchase both
// use the stored result.
void LeagueInfoUI::ComputeTitleCost() {
  const MyLeagueData* league = League();
  // Worked out in 64 bits and then limited to the 32-bit maximum: a code of 2147483 would give
  // 2147484000, which is past it and becomes 2147483647.
  const std::int64_t cost = league ? std::int64_t{league->_MaxTitleCode} * 1000 + 1000 : 1000;
  _AddTitleCost =
      static_cast<std::int32_t>(std::clamp<std::int64_t>(cost, 0, std::numeric_limits<std::int32_t>::max()));
}

void LeagueInfoUI::ShowWinCount() {
  const MyLeagueData* league = League();
  if (!league) return;
  // Negative counts are treated as 0, which keeps the ratio between 0 and 1.
  const std::int32_t wins = std::max(league->_WinCount, 0);
  const std::int32_t losses = std::max(league->_LoseCount, 0);
  SetText(_WinCount, engine::Format::N0(wins));
  SetText(_LoseCount, engine::Format::N0(losses));
  const double battles = static_cast<double>(wins) + static_cast<double>(losses);
  // 3 wins and 1 loss give 3 / 4 = 0.75, shown as 75 percent with one decimal. No battles and no
  // wins both end as a plain "0%".
  const double ratio = battles > 0 ? static_cast<double>(wins) / battles : 0.0;
  SetText(_BattlePercent, ratio <= 0 ? std::string("0%") : engine::Format::Fixed(ratio * 100.0, 1) + "%");
}

void LeagueInfoUI::ShowExp() {
  const MyLeagueData* league = League();
  if (!league) return;
  const League_DbRow* row = TableRegistry::_League_DB->GetRow(ContentKeys::LeagueLevel(league->_Lv));
  // A level without a table row gets a cap of 0, the same as a row whose cap is 0.
  const int cap = row ? row->_MaxExp : 0;
  // A cap of 0 reads as a full bar rather than a division by zero.
  const double ratio = cap > 0 ? static_cast<double>(league->_Exp) / cap : 1.0;
  if (engine::ProgressBar* bar = _ExpProgressBar.Get()) bar->SetValue(static_cast<float>(ratio));
  // With 30 of 120 points the ratio is 0.25, so the labels read "25%" and "(30/120)".
  SetText(_ExpPercentLabel, engine::Format::Fixed(ratio * 100.0, 0) + "%");
  SetText(_ExpDetailLabel, "(" + std::to_string(league->_Exp) + "/" + std::to_string(cap) + ")");
}

void LeagueInfoUI::ShowTitle() {
  SetText(_TitleLabel, MyUtil::GetLeagueTitle(_CurrentTitleIndex));
  ShowTitleCount();
}

// Both numbers are raised by one for display, so index 2 with a highest code of 4 reads "(3/5)".
// The addition is done in 64 bits so that it cannot overflow.
void LeagueInfoUI::ShowTitleCount() {
  const MyLeagueData* league = League();
  if (!league) return;
  SetText(_TitleCountLabel, "(" + std::to_string(std::int64_t{_CurrentTitleIndex} + 1) + "/" +
                                std::to_string(std::int64_t{league->_MaxTitleCode} + 1) + ")");
}

void LeagueInfoUI::ShowPanelTitle() {
  engine::GameObject* panel = _AddTitleUI.Get();
  if (!panel) return;
  // The path follows the object names given in RegisterTemplates; if they differ, the title is
  // silently left as it was.
  if (engine::Transform* title = panel->GetTransform().Find("UI/Title"))
    if (auto* label = title->GetGameObject().GetComponent<engine::Label>())
      label->SetText(MyUtil::GetLeagueTitle(_CurrentTitleIndex));
}

// A level without a table row still gets its name and rank point; only the emblem stays unchanged.
void LeagueInfoUI::ShowLevel() {
  const MyLeagueData* league = League();
  if (!league) return;
  SetText(_LeagueNameLabel, MyUtil::GetLeagueLvName(league->_Lv));
  if (const League_DbRow* row = TableRegistry::_League_DB->GetRow(ContentKeys::LeagueLevel(league->_Lv)))
    if (engine::Sprite* icon = _LeagueIcon.Get()) {
      icon->SetSpriteName(row->_IconSprite);
      icon->MakePixelPerfect();
    }
  SetText(_RankPointLabel, engine::Format::N0(MyUtil::GetLeagueRankPoint()));
}

// Opens the panel and also refreshes one that is already open, which is how TouchAddTitle uses it
// after a purchase.
void LeagueInfoUI::ShowTitleChangeUI() {
  engine::GameObject* panel = _AddTitleUI.Get();
  if (!panel) return;
  panel->SetActive(true);
  ShowPanelTitle();
  if (engine::Transform* cost = panel->GetTransform().Find("UI/Cost"))
    if (auto* label = cost->GetGameObject().GetComponent<engine::Label>())
      label->SetText(engine::Format::N0(_AddTitleCost));
  ShowTitleCount();
}

// Unlocks the next title for coins. The title being browsed stays where it is, so the new one
// still has to be reached with the arrow and confirmed.
void LeagueInfoUI::TouchAddTitle() {
  MyLeagueData* league = League();
  UserMgr* owner = UserMgr::Singleton.Get();
  if (!league || !owner) return;
  const std::string next =
      "LeagueTitle/LeagueTitle_" + engine::Format::Digits(std::int64_t{league->_MaxTitleCode} + 2, 2);
  // The text table decides how many titles exist. Checking it before the payment means that no
  // coins are taken when there is nothing left to unlock.
  if (!MyUtil::CheckLocalizeText(next)) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, "NoTitle_01");
    return;
  }
  if (!owner->SubCoin(_AddTitleCost)) return;
  league->_MaxTitleCode += 1;
  MyUtil::ShowAlertWithLocalizeKey(AlertType::Normal, "LeagueTitle_01",
                                   MyUtil::GetLeagueTitle(league->_MaxTitleCode));
  ShowTitleCount();
  PlaySound("BlackSmith_GetExp_01");
  owner->SaveUserData();
  // The next price must be worked out before the panel is refreshed, or it would go on showing the
  // price just paid.
  ComputeTitleCost();
  ShowTitleChangeUI();
  ShowTitle();
}

// Moves only the browsed index, held between 0 and the highest unlocked code: at either end
// another touch changes nothing. The stored title is left alone until SetLeagueTitle.
void LeagueInfoUI::TouchChangeTitle(engine::GameObject* arrow) {
  const MyLeagueData* league = League();
  if (!league || !arrow) return;
  if (arrow->Name() == ">") _CurrentTitleIndex = std::min(_CurrentTitleIndex + 1, league->_MaxTitleCode);
  else _CurrentTitleIndex = std::max(_CurrentTitleIndex - 1, 0);
  PlaySound("Touch_01");
  ShowPanelTitle();
  ShowTitleCount();
}

void LeagueInfoUI::SetLeagueTitle() {
  MyLeagueData* league = League();
  if (!league) return;
  PlaySound("Potal_01");
  SimpleScript::MakeObjectWithParent(kChooseEffectPath, MyUtil::GetMainUI());
  // Stored before the panel closes; ShowTitle then puts the same title on the main screen.
  league->_TitleCode = _CurrentTitleIndex;
  HideAddTitleUI();
  ShowTitle();
}

void LeagueInfoUI::HideAddTitleUI() {
  if (engine::GameObject* panel = _AddTitleUI.Get()) panel->SetActive(false);
}

void LeagueInfoUI::TouchResetWinCount() {
  MyLeagueData* league = League();
  UserMgr* owner = UserMgr::Singleton.Get();
  if (!league || !owner) return;
  // A refused payment leaves the counts untouched.
  if (!owner->SubCash(kResetWinCost)) return;
  league->_WinCount = 0;
  league->_LoseCount = 0;
  ShowWinCount();
  // Asked for again after the counts are cleared, so the label does not keep a value read before
  // the reset.
  SetText(_RankPointLabel, engine::Format::N0(MyUtil::GetLeagueRankPoint()));
  MyUtil::ShowAlertWithLocalizeKey(AlertType::Normal, "ResetWinCount");
  owner->SaveUserData();
}

void LeagueInfoUI::TouchLeagueInfo() {
  SimpleScript::MakeObjectWithParent(kRewardInfoPath, MyUtil::GetMainUI());
}

void LeagueInfoUI::TouchClose() { engine::Destroy(&_gameObject()); }

// Builds the screen and the title panel as one tree and wires the buttons to the handlers above.
// Labels and sprites used later are kept as members, except the panel's title and cost, which are
// found by path.
void LeagueInfoUI::RegisterTemplates() {
  engine::Resources::Register(kPath, [] {
    engine::GameObject& root = TemplateParts::Screen("LeagueInfoUI", kPanelDepth);
    auto& screen = root.AddComponent<LeagueInfoUI>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {900, 600}).GetGameObject();
    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("LeagueInfo_Title_01"), 2, {0, 260},
                        {500, 40});
    screen._LeagueIcon = &TemplateParts::Picture(ui, "LeagueIcon", "League_Icon_01", 2, {100, 100});
    screen._LeagueIcon->GetTransform().SetLocalPosition({-300, 170, 0});
    screen._LeagueNameLabel = &TemplateParts::Text(ui, "LeagueName", "", 2, {-300, 90}, {240, 36});
    engine::GameObject& bar = TemplateParts::Picture(ui, "Exp", "Bar_BG", 2, {400, 30}).GetGameObject();
    bar.GetTransform().SetLocalPosition({100, 170, 0});
    screen._ExpProgressBar = &bar.AddComponent<engine::ProgressBar>();
    screen._ExpPercentLabel = &TemplateParts::Text(bar, "Percent", "", 3, {0, 0}, {120, 30});
    screen._ExpDetailLabel = &TemplateParts::Text(bar, "Detail", "", 3, {0, -36}, {240, 30});
    const auto row = [&](const char* name, const char* caption, float y) {
      TemplateParts::Text(ui, std::string(name) + "Caption", MyUtil::GetLocalizeTextWithKey(caption), 2,
                          {-20, y}, {220, 32});
      return &TemplateParts::Text(ui, name, "0", 2, {200, y}, {200, 32});
    };
    screen._WinCount = row("Win", "LeagueInfo_Win_01", 80);
    screen._LoseCount = row("Lose", "LeagueInfo_Lose_01", 40);
    screen._BattlePercent = row("Percent", "LeagueInfo_Percent_01", 0);
    screen._RankPointLabel = row("RankPoint", "LeagueInfo_RankPoint_01", -40);
    screen._TitleLabel = &TemplateParts::Text(ui, "LeagueTitle", "", 2, {-300, 30}, {260, 32});
    screen._TitleCountLabel = &TemplateParts::Text(ui, "TitleCount", "", 2, {-300, -10}, {160, 32});

    TemplateParts::CaptionButton(ui, "TitleBtn", "LeagueInfo_TitleBtn_01", 3, {-300, -100})
        .onClick.Add(&screen, &LeagueInfoUI::ShowTitleChangeUI);
    TemplateParts::CaptionButton(ui, "ResetBtn", "LeagueInfo_Reset_01", 3, {-100, -180})
        .onClick.Add(&screen, &LeagueInfoUI::TouchResetWinCount);
    TemplateParts::CaptionButton(ui, "RewardBtn", "LeagueInfo_Reward_01", 3, {100, -180})
        .onClick.Add(&screen, &LeagueInfoUI::TouchLeagueInfo);
    TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 3, {300, -180})
        .onClick.Add(&screen, &LeagueInfoUI::TouchClose);

    // The title panel over the screen.
    engine::GameObject& panel = engine::GameObject::Create("AddTitleUI", &root);
    // The panel uses depths 10 to 12, above the 0 to 3 of the main screen, so its backdrop lies
    // over the buttons there.
    TemplateParts::Backdrop(panel, 10);
    engine::GameObject& box = TemplateParts::Picture(panel, "UI", "Popup_BG", 11, {600, 360}).GetGameObject();
    TemplateParts::Text(box, "Title", "", 12, {0, 100}, {360, 40});
    TemplateParts::Text(box, "CostCaption", MyUtil::GetLocalizeTextWithKey("LeagueInfo_TitleCost_01"), 12,
                        {-80, 40}, {240, 30});
    TemplateParts::Text(box, "Cost", "", 12, {100, 40}, {140, 30});
    // The button's object name doubles as its direction, because TouchChangeTitle compares it with
    // ">". If the right arrow were renamed, both buttons would step back.
    for (const char* arrow : {"<", ">"}) {
      engine::Button& button = TemplateParts::CaptionButton(
          box, arrow, arrow[0] == '>' ? "LeagueInfo_Next_01" : "LeagueInfo_Prev_01", 12,
          {arrow[0] == '>' ? 230.0f : -230.0f, 100});
      button.onClick.Add(&screen, &LeagueInfoUI::TouchChangeTitle, &button.GetGameObject());
    }
    TemplateParts::CaptionButton(box, "AddBtn", "LeagueInfo_AddTitle_01", 12, {-180, -110})
        .onClick.Add(&screen, &LeagueInfoUI::TouchAddTitle);
    TemplateParts::CaptionButton(box, "OkBtn", "LeagueInfo_SetTitle_01", 12, {0, -110})
        .onClick.Add(&screen, &LeagueInfoUI::SetLeagueTitle);
    TemplateParts::CaptionButton(box, "CloseBtn", "Item_Close_01", 12, {180, -110})
        .onClick.Add(&screen, &LeagueInfoUI::HideAddTitleUI);
    // Starts hidden and is shown by ShowTitleChangeUI.
    panel.SetActive(false);
    screen._AddTitleUI = &panel;
    return &root;
  });
}

}  // namespace qv
