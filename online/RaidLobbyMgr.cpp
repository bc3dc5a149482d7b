/*
 * Runs the scene between raid attempts: it brings the raid season up to date, shows the party and
 * opens the screens that lead on. Build makes the objects and fills the component's references,
 * which Start and the button handlers read later. Start launches ShowPlayers as a routine, checks
 * the season and then writes the reset label, because the check may begin a new season. The raid
 * record lives in UserMgr's user data and is shared with RaidMaker and RaidMenuUI. RegisterScene
 * must run before the scene is loaded, since it registers the scene's builder and the raid
 * templates.
 */
#include "online/RaidLobbyMgr.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/MyCharType.h"
#include "battle/Player.h"
#include "combat/ShakeCamera.h"
#include "core/AlertType.h"
#include "core/MyAudioMgr.h"
#include "core/MyServerTime.h"
#include "core/MyUtil.h"
#include "core/ScreenCheck.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/random/Random.h"
#include "engine/render/MapSymbol.h"
#include "engine/render/RenderLayers.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/StaticReset.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiRoot.h"
#include "items/MyInventoryUI.h"
#include "online/LobbyMainUI.h"
#include "online/LobbyScene.h"
#include "online/MyRaidData.h"
#include "online/RaidInfoUI.h"
#include "online/RaidMaker.h"
#include "online/RaidMenuUI.h"
#include "online/RaidMonster.h"
#include "shops/CharData.h"
#include "stages/EquipPotionUI.h"
#include "stages/SelectTeamUI.h"
#include "stages/StageMode.h"
#include "stages/StoryUI.h"

namespace qv {

namespace {

// The call runs during static initialisation, and the bool is there to give it something to
// initialise. The callback empties Singleton on a static reset, so no lobby from an earlier run
// stays published.
const bool kResetRegistered = engine::StaticReset::Register([] { RaidLobbyMgr::Singleton.Reset(); });

constexpr int kScreensDepth = 100;
constexpr float kShakePower = 50.0f;
constexpr float kMinSpawnWait = 0.03f;
constexpr float kMaxSpawnWait = 0.1f;

}  // namespace

// A start on the 10th at 15:30 is floored to the 10th at 00:00 and ends on the 13th at 00:00, so
// the season's length does not depend on the hour it began.
std::optional<LocalDateTime> RaidLobbyMgr::GetSeasonEnd(const MyRaidData& raid) {
  const std::optional<LocalDateTime> start = DateText::Parse(raid._StartRaidDate);
  if (!start) return std::nullopt;
  // The day stamp alone: a start read with a time still counts from that day's midnight.
  const auto day = std::chrono::floor<std::chrono::days>(*start);
  return LocalDateTime(day + std::chrono::days(kSeasonDays));
}

// The floor comes before the 1 is added, so a started day counts as a day: 2 days and 8 hours left
// give 2 + 1 = 3, and 5 hours left give 0 + 1 = 1. Just past the end the floor is -1 and the
// result 0, where a plain cast would give 1.
int RaidLobbyMgr::GetDaysLeft(LocalDateTime end, LocalDateTime now) {
  return static_cast<int>(std::chrono::floor<std::chrono::days>(end - now).count()) + 1;
}

// The alert is kept for a season that ran out. A player with no season yet, or with an unreadable
// start day, gets a new one without being told that something ended.
void RaidLobbyMgr::CheckResetRaid() {
  if (!UserMgr::Singleton) return;
  const MyRaidData& raid = UserMgr::Singleton->_QVUserData._RaidData;
  if (raid._StartRaidDate.empty()) {
    MyUtil::ResetRaid();
    return;
  }
  const std::optional<LocalDateTime> end = GetSeasonEnd(raid);
  if (!end) {
    engine::Log::Warning("RaidLobbyMgr: the season's start day \"" + raid._StartRaidDate +
                         "\" does not read; a new season starts");
    MyUtil::ResetRaid();
    return;
  }
  // The end moment already belongs to the next season: at exactly 00:00 on the end day this test
  // fails and the reset runs.
  if (*end > MyServerTime::_CurrentTime) return;
  MyUtil::ShowAlertWithLocalizeKey(AlertType::Normal, "Raid_Reset_02");
  MyUtil::ResetRaid();
}

// The printed date is the end itself, so it is the first day after the season. With an end on the
// 13th at 00:00, read on the 10th at 15:30, the text carries 3 days and day 13. Month and day are
// printed as plain numbers, without a leading zero.
std::string RaidLobbyMgr::GetResetDateText(LocalDateTime end, LocalDateTime now) {
  const std::chrono::year_month_day ymd{std::chrono::floor<std::chrono::days>(end)};
  return "[ff3333]" + MyUtil::GetLocalizeTextWithKey("dday_01", std::to_string(GetDaysLeft(end, now))) +
         "[-] (" + std::to_string(static_cast<int>(ymd.year())) + "/" +
         std::to_string(static_cast<unsigned>(ymd.month())) + "/" +
         std::to_string(static_cast<unsigned>(ymd.day())) + ")";
}

void RaidLobbyMgr::Awake() {
  // The time scale is shared by the whole engine, so a value left by the previous scene would
  // otherwise carry on here.
  engine::Time::timeScale = 1.0f;
  Singleton = this;
}

void RaidLobbyMgr::OnDestroy() {
  // Clears just its own registration: if a newer lobby has already put itself in Singleton, the
  // old one's end must not blank it.
  if (Singleton.Get() == this) Singleton.Reset();
}

void RaidLobbyMgr::Start() {
  // Back from a fight: full hit points and the walking the raid took away.
  MyUtil::ReloadCharStat();
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->SetMusicStop();
  StartRoutine("ShowPlayers", ShowPlayers());
  // Has to come before the season's end is read below, or the label would describe a season that
  // this call has just replaced.
  CheckResetRaid();
  if (!UserMgr::Singleton) return;
  const std::optional<LocalDateTime> end = GetSeasonEnd(UserMgr::Singleton->_QVUserData._RaidData);
  if (engine::Label* label = _ResetDateLabel.Get(); label && end)
    label->SetText(GetResetDateText(*end, MyServerTime::_CurrentTime));
}

engine::Routine RaidLobbyMgr::ShowPlayers() {
  const UserMgr* owner = UserMgr::Singleton.Get();
  if (!owner) co_return;
  // A copy: the party order may change while the figures appear.
  const std::vector<std::shared_ptr<CharData>> heroes = owner->_QVUserData._CharList;
  // The bound also protects _CharPos, which has kPartySize entries; a smaller party fills the
  // first stands.
  const std::size_t party = std::min<std::size_t>(kPartySize, heroes.size());
  for (std::size_t i = 0; i < party; ++i) {
    // Read again on each turn, because the routine sleeps between heroes and a stand may be gone
    // by then.
    engine::Transform* stand = _CharPos[i].Get();
    const std::shared_ptr<CharData>& hero = heroes[i];
    if (!stand || !hero) continue;
    engine::GameObject* figure = SimpleScript::MakeObjectWithParent(
        std::string(kFigurePrefix) + hero->GetCharCode(), &stand->GetGameObject());
    if (figure) {
      engine::RenderLayers::SetLayerRecursively(*figure, 0);
      if (Player* player = figure->GetComponent<Player>()) {
        player->SetCharDataWithCharType(hero, MyCharType::Player);
        player->SetJustSprite();
        player->_AtkStop = true;
      }
      figure->GetTransform().SetLocalScale({-1.0f, 1.0f, 1.0f});
      // A figure on the screen, not a unit on a battle map.
      if (auto* symbol = figure->GetComponent<engine::MapSymbol>()) symbol->SetEnabled(false);
      if (engine::GameObject* effect = SimpleScript::MakeObjectWithParent(kSpawnEffectPath, figure))
        engine::RenderLayers::SetLayerRecursively(*effect, 0);
    }
    // Outside the figure check: a hero whose figure could not be made still gets its sound, shake
    // and pause, while a missing hero or stand skips them.
    if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound("Lightning");
    if (ShakeCamera* camera = ShakeCamera::_myShakeCam.Get()) camera->StartShake(kShakePower);
    // The random pause staggers the arrivals; three heroes take between 0.09 and 0.3 seconds in
    // all.
    co_await engine::WaitSeconds(engine::Random::Range(kMinSpawnWait, kMaxSpawnWait));
  }
}

void RaidLobbyMgr::ShowMyInventory() { MyInventoryUI::Toggle(_MyInventory, MyUtil::GetMainUI()); }

void RaidLobbyMgr::TouchEntryChange() {
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(SelectTeamUI::kRaidPath, _MainUI.Get());
  if (auto* order = made ? made->GetComponent<SelectTeamUI>() : nullptr) order->SetEntryChangeInfo();
}

// The event code is both the test at the top and the mark set at the end, so the story is offered
// once.
void RaidLobbyMgr::ShowTalkUI() {
  if (MyUtil::CheckEventCode(kStoryCode)) return;
  // Leaving here comes before the code is added, so a screen that is not ready does not use up the
  // showing.
  if (!ScreenCheck::TemplateReady(StoryUI::kPath, "RaidLobbyMgr")) return;
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(StoryUI::kPath, MyUtil::GetMainUI());
  if (auto* story = made ? made->GetComponent<StoryUI>() : nullptr)
    story->SetStoryCode(std::string(kStoryCode));
  MyUtil::AddEventCode(kStoryCode);
  if (UserMgr::Singleton) UserMgr::Singleton->SaveUserData();
}

// Opens the loadout in raid mode and loads no scene itself; the fight is entered through
// RaidMenuUI::GoToRaid.
void RaidLobbyMgr::RaidStart() {
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(EquipPotionUI::kPath, MyUtil::GetMainUI());
  if (auto* loadout = made ? made->GetComponent<EquipPotionUI>() : nullptr)
    loadout->SetStageMode(StageMode::Raid);
}

void RaidLobbyMgr::GotoLobby() {
  // A static flag, set before the load because it has to outlive this scene.
  LobbyMainUI::_FadeIn = true;
  MyUtil::LoadSceneWithLoading(LobbyScene::kName);
}

void RaidLobbyMgr::SetRaidData() {
  if (!UserMgr::Singleton) return;
  MyRaidData& raid = UserMgr::Singleton->_QVUserData._RaidData;
  raid._Lv = 1;
  raid._RaidCode = "Raid_01";
  // The entries take the same "code,time" form that RaidMaker::SetAllDie writes and RaidMenuUI
  // reads back.
  const std::string fell = DateText::Format(MyServerTime::_CurrentTime - std::chrono::hours(2));
  raid._DieCharCode.push_back("Char_01," + fell);
  raid._DieCharCode.push_back("Char_02," + fell);
}

void RaidLobbyMgr::Build(engine::Scene&) {
  engine::GameObject& camera = TemplateParts::MainCamera();
  camera.AddComponent<ShakeCamera>();

  engine::GameObject& ui = engine::UiRoot::Create("UI Root").GetGameObject();
  TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("RaidLobby_Title_01"), 2, {0, 300},
                      {600, 50});
  engine::Label& days = TemplateParts::Text(ui, "ResetDate", "", 2, {0, 250}, {600, 40});
  engine::GameObject& stands = engine::GameObject::Create("CharPos", &ui);
  engine::GameObject& buttons = engine::GameObject::Create("MainBtn", &ui);
  engine::GameObject& screens = engine::GameObject::Create("MainUI", &ui);
  screens.AddComponent<engine::Panel>().SetDepth(kScreensDepth);

  // The component is added before its references are filled; Awake uses none of them, and that has
  // to stay so.
  RaidLobbyMgr& lobby = engine::GameObject::Create("RaidLobbyMgr").AddComponent<RaidLobbyMgr>();
  lobby._MainUI = &screens;
  lobby._ResetDateLabel = &days;
  for (int i = 0; i < kPartySize; ++i) {
    engine::GameObject& stand = engine::GameObject::Create(std::to_string(i), &stands);
    // Gives x = -220, 0 and 220; the index is the hero's place in the party, as ShowPlayers
    // expects.
    stand.GetTransform().SetLocalPosition(engine::Vector2{static_cast<float>(-220 + 220 * i), 40});
    lobby._CharPos[i] = &stand.GetTransform();
  }
  const struct {
    const char* name;
    const char* key;
    void (RaidLobbyMgr::*press)();
  } kButtons[] = {{"RaidStartBtn", "RaidLobby_Start_01", &RaidLobbyMgr::RaidStart},
                  {"EntryChangeBtn", "RaidLobby_Party_01", &RaidLobbyMgr::TouchEntryChange},
                  {"InventoryBtn", "RaidLobby_Inven_01", &RaidLobbyMgr::ShowMyInventory},
                  {"TalkBtn", "RaidLobby_Story_01", &RaidLobbyMgr::ShowTalkUI},
                  {"LobbyBtn", "RaidLobby_Lobby_01", &RaidLobbyMgr::GotoLobby}};
  // Five buttons in steps of 220 run from -440 to 440, centred; another button needs a new start
  // value.
  float x = -440;
  for (const auto& button : kButtons) {
    TemplateParts::CaptionButton(buttons, button.name, button.key, 3, {x, -300})
        .onClick.Add(&lobby, button.press);
    x += 220;
  }
}

void RaidLobbyMgr::RegisterScene() {
  (void)kResetRegistered;
  // Two kinds of nothing are kept apart: nullopt means no lobby is alive, while an engaged
  // optional holding null means a lobby whose _MainUI is gone.
  MyUtil::RegisterMainUI(MyUtil::MainUIOwner::RaidLobbyMgr, []() -> std::optional<engine::GameObject*> {
    if (RaidLobbyMgr* mgr = Singleton.Get()) return mgr->_MainUI.Get();
    return std::nullopt;
  });
  RaidMenuUI::RegisterTemplates();
  RaidMonster::RegisterTemplates();
  RaidMaker::RegisterTemplates();
  RaidInfoUI::RegisterTemplates();
  engine::SceneManager::Register(std::string(kSceneName), Build);
}

}  // namespace qv
