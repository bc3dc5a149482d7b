/*
 * Scores a finished league battle and shows the outcome, then leaves by itself. Awake lets only
 * one such screen live at a time, and Start does the scoring in a fixed order: streak and counts,
 * experience at the old level, level check, display, save. A countdown then runs towards
 * TouchExit, which the exit button can call earlier. The league record in UserMgr is the shared
 * state that is changed, and _Result must be set before Start, since any value other than "win"
 * counts as a loss.
 */
#include "online/LeagueResultUI.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "battle/MainSceneMgr.h"
#include "battle/Player.h"
#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/ScreenCheck.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/StaticReset.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "online/LobbyMainUI.h"
#include "online/MyLeagueMode.h"
#include "stages/StageData.h"
#include "tables/ContentKeys.h"
#include "tables/League_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

// True while a result screen is up; it is set in Awake and cleared by the screen that set it.
bool LeagueResultUI::_CheckResultUI = false;

namespace {

// The flag is static, so a static reset must clear it too; left at true, it would make the next
// result screen destroy itself.
const bool kResetRegistered = engine::StaticReset::Register([] { LeagueResultUI::_CheckResultUI = false; });

constexpr int kPanelDepth = 46;

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// An index past the end is ignored, so a shorter panel list needs no check at the call.
void SetShown(const std::vector<engine::Ref<engine::GameObject>>& objects, std::size_t index, bool shown) {
  if (index < objects.size()) SetShown(objects[index], shown);
}

std::string Plus(std::int64_t value) { return "+" + engine::Format::N0(value); }

}  // namespace

// A second screen for the same battle destroys itself here without taking the flag, and ownsFlag_
// stays unset to tell the later callbacks so.
void LeagueResultUI::Awake() {
  (void)kResetRegistered;
  if (_CheckResultUI) {
    engine::Destroy(&_gameObject());
    return;
  }
  _CheckResultUI = true;
  ownsFlag_ = true;
}

void LeagueResultUI::OnDestroy() {
  // Only the holder clears the flag; otherwise a discarded duplicate would free it while the first
  // screen is still up.
  if (ownsFlag_) _CheckResultUI = false;
}

void LeagueResultUI::Start() {
  // A duplicate must not score the battle a second time.
  if (!ownsFlag_) return;
  engine::Time::timeScale = 1.0f;
  const StageData* request = MainSceneMgr::_StageData.get();
  // With no stage request the battle is treated as one against one.
  const MyLeagueMode mode = request ? request->_LeagueMode : MyLeagueMode::OneVsOne;
  // In these two modes the fighters stop whatever the result; in other modes StopFighters is
  // called only after a win.
  if (mode == MyLeagueMode::OneVsOne || mode == MyLeagueMode::TwoVsTwo) StopFighters();

  if (!UserMgr::Singleton) {
    engine::Log::Error("LeagueResultUI: no record owner; the battle is not scored");
    // The countdown runs even without a record, so the player is not held on this screen.
    StartRoutine("CountDown", CountDown());
    return;
  }
  MyLeagueData& league = UserMgr::Singleton->_QVUserData._MyLeagueData;
  MyAudioMgr* audio = MyAudioMgr::instance.Get();
  if (_Result == "win") {
    // The streak is raised before GiveExp, which derives the bonus from it, and it stops growing
    // at kStreakCap.
    league._RunningWinCount = std::min(league._RunningWinCount + 1, kStreakCap);
    if (audio) audio->PlaySound("Level_Up");
    for (const auto& object : _WinUI) SetShown(object, true);
    _isWin = true;
    StopFighters();
    league._WinCount += 1;
    league._LoseCount = std::max(league._LoseCount - 1, 0);  // the loss booked at the start
  } else {
    league._RunningWinCount = 0;
    if (audio) audio->PlaySound("Fail_02");
    for (const auto& object : _LoseUI) SetShown(object, true);
    _isWin = false;
  }
  if (MainSceneMgr* director = MainSceneMgr::Singleton())
    for (const engine::Ref<Player>& fighter : std::vector<engine::Ref<Player>>(director->_PlayerList))
      if (fighter) fighter->Hold();

  // The experience comes from the level the battle was fought at, before the level check.
  if (const League_DbRow* row = TableRegistry::_League_DB->GetRow(ContentKeys::LeagueLevel(league._Lv)))
    GiveExp(*row);
  else
    engine::Log::Error("LeagueResultUI: no row for league level " + std::to_string(league._Lv) +
                       "; no experience given");
  // Comes after the experience is added and before ShowRecord, so the name, icon and cap on view
  // belong to the level after the check. The save below then stores the settled record.
  MyUtil::CheckLeagueLevel();
  ShowRecord();
  MyUtil::ReloadCharStat();
  UserMgr::Singleton->SaveUserData();
  StartRoutine("CountDown", CountDown());
}

void LeagueResultUI::StopFighters() {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  if (!director) return;
  for (const engine::Ref<Player>& fighter : director->_PlayerList) {
    if (!fighter) continue;
    fighter->SetGo(false);
    fighter->_AtkStop = true;
  }
}

// The row's entries are, in order, the win, the loss and the step for each further win in a row.
// With win 30, loss 10, step 5 and a streak of 3, gained is 30 - 10 = 20 and the bonus 5 * 2 = 10,
// unless kBonusCap is lower. A first win has a streak of 1 and so no bonus. After a loss the
// record's experience is not changed here; the value is only shown.
void LeagueResultUI::GiveExp(const League_DbRow& row) {
  if (row._GetExp.size() < 3)
    engine::Log::Error(
        "LeagueResultUI: the league row has fewer than three experience entries; the missing count 0");
  auto entry = [&row](std::size_t i) { return i < row._GetExp.size() ? std::int64_t{row._GetExp[i]} : 0; };
  const std::int64_t win = entry(0);
  const std::int64_t loss = entry(1);
  const std::int64_t step = entry(2);
  MyLeagueData& league = UserMgr::Singleton->_QVUserData._MyLeagueData;
  if (_isWin) {
    const std::int64_t gained = win - std::llabs(loss);
    const std::int64_t bonus =
        std::min<std::int64_t>(std::max<std::int64_t>(step * (league._RunningWinCount - 1), 0), kBonusCap);
    // The sum is made in 64 bits and then held to the 32-bit range, so an extreme value stops at
    // the limit instead of wrapping round.
    league._Exp = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        std::int64_t{league._Exp} + gained + bonus, std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::int32_t>::max()));
    SetLabel(_transform(), "UI/Win/ExpValue", Plus(gained));
    if (_BonusLabel) _BonusLabel->SetText(Plus(bonus));
    return;
  }
  if (loss <= 0) {
    SetLabel(_transform(), "UI/Lose/ExpValue", engine::Format::N0(loss));
  } else {
    // A loss that pays shows on the win panel with its plus sign.
    SetLabel(_transform(), "UI/Win/ExpValue", Plus(loss));
    // In both lists entry 0 is the experience panel and entry 1 the title, so this pairs the win
    // panel with the title of a loss.
    SetShown(_LoseUI, 0, false);
    SetShown(_LoseUI, 1, true);
    SetShown(_WinUI, 0, true);
    SetShown(_WinUI, 1, false);
  }
  if (_BonusLabel) _BonusLabel->SetText("+0");
}

// Reads the record as it stands, so it has to follow the scoring. With 45 of 60 experience the
// ratio is 0.75, shown as "75%" and "(45/60)". Without a row for the level the cap is 0 and the
// icon is left alone.
void LeagueResultUI::ShowRecord() {
  const MyLeagueData& league = UserMgr::Singleton->_QVUserData._MyLeagueData;
  const League_DbRow* row = TableRegistry::_League_DB->GetRow(ContentKeys::LeagueLevel(league._Lv));
  const int cap = row ? row->_MaxExp : 0;
  // A cap of 0 or less is a full bar, not a division by zero.
  const double ratio = cap > 0 ? static_cast<double>(league._Exp) / cap : 1.0;
  if (engine::GameObject* exp = _Exp.Get()) {
    if (auto* bar = exp->GetComponent<engine::ProgressBar>()) bar->SetValue(static_cast<float>(ratio));
    SetLabel(exp->GetTransform(), "Percent", engine::Format::N0(std::round(ratio * 100.0)) + "%");
    SetLabel(exp->GetTransform(), "Detail",
             "(" + engine::Format::N0(league._Exp) + "/" + engine::Format::N0(cap) + ")");
  }
  if (_LeagueName) _LeagueName->SetText(MyUtil::GetLeagueLvName(league._Lv));
  if (engine::GameObject* counts = _WinCount.Get()) {
    SetLabel(counts->GetTransform(), "Win", engine::Format::N0(league._WinCount));
    SetLabel(counts->GetTransform(), "Lose", engine::Format::N0(league._LoseCount));
    SetLabel(counts->GetTransform(), "RankPoint", engine::Format::N0(MyUtil::GetLeagueRankPoint()));
  }
  if (engine::Sprite* icon = _LeagueRankIcon.Get(); icon && row) {
    icon->SetSpriteName(row->_IconSprite);
    icon->MakePixelPerfect();
  }
}

// Each pass shows the number and then waits one second: from 3 it shows 3, 2 and 1, and leaves
// three seconds after the start.
engine::Routine LeagueResultUI::CountDown() {
  while (_Count != 0) {
    if (_CountLabel) _CountLabel->SetText(std::to_string(_Count));
    co_await engine::WaitSeconds(1.0f);
    _Count -= 1;
  }
  TouchExit();
}

void LeagueResultUI::TouchExit() {
  // The button and the countdown can both end up here, and the scene must be loaded only once.
  if (leaving_) return;
  leaving_ = true;
  // Ends the countdown after a press, so it does not go on counting while the scene changes.
  StopRoutine("CountDown");
  if (ScreenCheck::SceneReady(kLeagueScene, "LeagueResultUI")) {
    engine::SceneManager::LoadScene(std::string(kLeagueScene));
    return;
  }
  // Without the league scene the player goes back to town rather than waiting on this screen.
  MyUtil::ResetMainSceneData();
  LobbyMainUI::_FadeIn = true;
  engine::SceneManager::LoadScene("LobbyScene");
}

// The path is followed from `under` through the child names, as in "UI/Win/ExpValue". A missing
// child and a child without a label both end in the warning, and nothing else is changed.
void LeagueResultUI::SetLabel(engine::Transform& under, std::string_view path, std::string text) {
  if (engine::Transform* child = under.Find(path))
    if (auto* label = child->GetGameObject().GetComponent<engine::Label>()) {
      label->SetText(std::move(text));
      return;
    }
  engine::Log::Warning("LeagueResultUI: no label " + std::string(path));
}

// The object names here form the paths that GiveExp and ShowRecord look up, so a rename has to be
// made in both places.
void LeagueResultUI::RegisterTemplates() {
  engine::Resources::Register(kPath, [] {
    engine::GameObject& root = TemplateParts::Screen("LeagueResultUI", kPanelDepth);
    TemplateParts::Backdrop(root, 0);
    LeagueResultUI& screen = root.AddComponent<LeagueResultUI>();
    auto hidden = [](engine::GameObject& object) -> engine::GameObject& {
      object.SetActive(false);
      return object;
    };
    // This plain parent supplies the "UI" part of the experience paths; the titles hang directly
    // from the root and are reached only through the lists below.
    engine::GameObject& panels = engine::GameObject::Create("UI", &root);
    auto expPanel = [&](const char* name, engine::Vector2 at) -> engine::GameObject& {
      engine::GameObject& panel = engine::GameObject::Create(name, &panels);
      panel.GetTransform().SetLocalPosition({at.x, at.y, 0});
      TemplateParts::Text(panel, "Caption", MyUtil::GetLocalizeTextWithKey("LeagueResult_Exp_01"), 2,
                          {-120, 0}, {200, 40});
      TemplateParts::Text(panel, "ExpValue", "", 2, {60, 0}, {160, 40});
      // Each panel starts hidden, and both share one position, so Start and GiveExp must leave
      // just one of them showing.
      return hidden(panel);
    };
    engine::GameObject& winExp = expPanel("Win", {0, 120});
    engine::GameObject& loseExp = expPanel("Lose", {0, 120});
    engine::GameObject& winTitle =
        hidden(TemplateParts::Text(root, "WinTitle", MyUtil::GetLocalizeTextWithKey("LeagueResult_Win_01"), 2,
                                   {0, 260}, {460, 60})
                   .GetGameObject());
    engine::GameObject& loseTitle =
        hidden(TemplateParts::Text(root, "LoseTitle", MyUtil::GetLocalizeTextWithKey("LeagueResult_Lose_01"),
                                   2, {0, 260}, {460, 60})
                   .GetGameObject());
    // The order matters: GiveExp switches the panel by index 0 and the title by index 1.
    screen._WinUI = {&winExp, &winTitle};
    screen._LoseUI = {&loseExp, &loseTitle};

    screen._LeagueRankIcon = &TemplateParts::Picture(root, "LeagueRankIcon", "", 2, {64, 64});
    screen._LeagueRankIcon->GetTransform().SetLocalPosition({-200, 190, 0});
    screen._LeagueName = &TemplateParts::Text(root, "LeagueName", "", 2, {0, 190}, {300, 40});

    TemplateParts::Text(root, "BonusCaption", MyUtil::GetLocalizeTextWithKey("LeagueResult_Bonus_01"), 2,
                        {-60, 80}, {200, 40});
    screen._BonusLabel = &TemplateParts::Text(root, "Bonus", "", 2, {100, 80}, {120, 40});

    engine::GameObject& bar = engine::GameObject::Create("Exp", &root);
    bar.GetTransform().SetLocalPosition({0, 30, 0});
    bar.AddComponent<engine::ProgressBar>();
    TemplateParts::Text(bar, "Percent", "", 3, {-60, 0}, {120, 32});
    TemplateParts::Text(bar, "Detail", "", 3, {80, 0}, {200, 32});
    screen._Exp = &bar;

    engine::GameObject& counts = engine::GameObject::Create("WinCount", &root);
    counts.GetTransform().SetLocalPosition({0, -40, 0});
    struct Count {
      const char* name;
      const char* caption;
      float x;
    };
    // Each entry makes two texts in one column, the caption above and the value below. The value
    // takes the bare name, such as "Win", which ShowRecord looks up, while its caption becomes
    // "WinCaption".
    for (const Count& c :
         {Count{"Win", "LeagueResult_WinCount_01", -180}, Count{"Lose", "LeagueResult_LoseCount_01", 0},
          Count{"RankPoint", "LeagueResult_RankPoint_01", 180}}) {
      TemplateParts::Text(counts, std::string(c.name) + "Caption", MyUtil::GetLocalizeTextWithKey(c.caption),
                          2, {c.x, 24}, {160, 32});
      TemplateParts::Text(counts, c.name, "", 2, {c.x, -10}, {160, 32});
    }
    screen._WinCount = &counts;

    screen._CountLabel = &TemplateParts::Text(root, "Count", "", 2, {0, -140}, {120, 40});
    TemplateParts::CaptionButton(root, "ExitBtn", "LeagueResult_Exit_01", 3, {0, -220})
        .onClick.Add(&screen, &LeagueResultUI::TouchExit);
    return &root;
  });
}

}  // namespace qv
