/*
 * Runs the start of a lobby visit and gives other code access to the loaded lobby. Awake publishes
 * the instance in Singleton and plays a requested fade, Start refreshes the player's data and then
 * sets up music, dialogs and gift boxes, and OnDestroy withdraws the instance. Register lends the
 * main UI and menu bar small readers that look up Singleton at call time, so they keep working as
 * lobbies come and go.
 */
#include "online/LobbyMainUI.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "battle/MainSceneMgr.h"
#include "core/FIFO.h"
#include "core/MainBtn.h"
#include "core/MyAudioMgr.h"
#include "core/MyServerTime.h"
#include "core/MyUtil.h"
#include "core/ScreenCheck.h"
#include "core/SetWorldPostionToUIScreenScript.h"
#include "core/SimpleScript.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/platform/GameServices.h"
#include "engine/random/Random.h"
#include "engine/scene/StaticReset.h"
#include "engine/storage/Prefs.h"
#include "engine/time/Time.h"
#include "shops/CharData.h"
#include "stages/NextMapMgr.h"

namespace qv {

namespace {
constexpr std::string_view kWho = "LobbyMainUI";

// The statics outlive a scene, so a static reset must return them to their initial values. Add new
// static state of this class here too.
const bool kResetRegistered = engine::StaticReset::Register([] {
  LobbyMainUI::Singleton.Reset();
  LobbyMainUI::_FadeIn = false;
  LobbyMainUI::_isLeagueFinish = false;
  LobbyMainUI::_RemovePlayer = false;
});

LobbyMainUI* Live() { return LobbyMainUI::Singleton.Get(); }

// A record still waiting for its first hero (a copy being restored) has no power to report.
bool HasCurrentHero() {
  const UserMgr* owner = UserMgr::Singleton.Get();
  if (owner == nullptr) return false;
  const QVUserData& record = owner->_QVUserData;
  // Also covers an empty hero list: index 0 fails because 0 is not below a size of 0.
  return record._CurrentCharIndex >= 0 &&
         static_cast<std::size_t>(record._CurrentCharIndex) < record._CharList.size();
}
}  // namespace

// Falls back when no lobby is loaded and also when the lobby has lost its screen holder.
engine::GameObject* LobbyMainUI::ScreensOrMainUI() {
  if (LobbyMainUI* lobby = Singleton.Get())
    if (engine::GameObject* screens = lobby->_MainUI.Get()) return screens;
  return MyUtil::GetMainUI();
}

engine::GameObject* LobbyMainUI::EffectsOrMainUI() {
  if (LobbyMainUI* lobby = Singleton.Get())
    if (engine::GameObject* effects = lobby->_EffectUI.Get()) return effects;
  return MyUtil::GetMainUI();
}

void LobbyMainUI::Register() {
  (void)kResetRegistered;
  // No value means that no lobby is loaded; a null pointer means that one is loaded but has no
  // screen holder. Keep the two answers apart.
  MyUtil::RegisterMainUI(MyUtil::MainUIOwner::LobbyMainUI, []() -> std::optional<engine::GameObject*> {
    if (LobbyMainUI* lobby = Live()) return lobby->_MainUI.Get();
    return std::nullopt;
  });
  MainBtn::Hooks& hooks = MainBtn::GetHooks();
  // Hands out the address of the lobby's own reference, so the menu bar can both read and replace
  // it. The address dies with the lobby, so it must be fetched anew rather than stored.
  hooks.lobbyMessageUI = []() -> engine::Ref<engine::GameObject>* {
    LobbyMainUI* lobby = Live();
    return lobby != nullptr ? &lobby->_MyMessageUI : nullptr;
  };
  hooks.lobbyInventory = []() -> engine::Ref<engine::GameObject>* {
    LobbyMainUI* lobby = Live();
    return lobby != nullptr ? &lobby->_MyInventory : nullptr;
  };
  hooks.setLobbyFadeIn = [] { _FadeIn = true; };
}

void LobbyMainUI::Awake() {
  Singleton = this;
  if (_FadeIn) {
    SimpleScript::MakeObjectWithParent(FIFO::kPath, _MainUI.Get());
    // One request gives one fade; left set, the flag would fade in later visits as well.
    _FadeIn = false;
  }
}

void LobbyMainUI::OnDestroy() {
  // A newer lobby may have taken Singleton before the old one is destroyed, and its entry must
  // survive.
  if (Singleton.Get() == this) Singleton.Reset();
}

void LobbyMainUI::Start() {
  // 1. The tweening service needs no start here.
  // 2. The next trip through the transit scene shows its loading picture again.
  NextMapMgr::_LoadingOn = true;
  OnDoveEffect();
  UserMgr::LoadTopInfo();
  MainSceneMgr::_LoopAdventure = -1;
  // Stats are reloaded before the hero's power is worked out at the end of Start.
  MyUtil::ReloadCharStat();
  MyUtil::SetAutoEquipItemBuff();
  // A scale left at 0 by an earlier scene would freeze the town's walkers, whose walks and rests
  // keep game time.
  engine::Time::timeScale = 1.0f;
  OpenReviewUI();
  SetAudio();
  MakeAdGiftBox();
  if (UserMgr* owner = UserMgr::Singleton.Get())
    MyUtil::AddAchievementValuePlayTime(owner->_QVUserData._PlayTime);
  if (MyServerTime* clock = MyServerTime::Instance.Get()) clock->CheckEndTime();
  if (engine::GameServices::IsInitialized() && HasCurrentHero()) {
    if (std::shared_ptr<CharData> hero = MyUtil::GetCurrentCharData()) {
      const float power = MyUtil::GetUniquePointWithPassive(hero->_PassiveData);
      // The cast drops the fraction: a power of 1234.9 is reported as 1234.
      engine::GameServices::ReportScore(kPowerLeaderboard, static_cast<std::int64_t>(power));
    }
  }
}

void LobbyMainUI::OnDoveEffect() {
  // One flock pattern per visit, shared by every system.
  const auto seed = static_cast<std::uint32_t>(engine::Random::RangeInclusive(0, 99));
  // Seeds go in before a flock is activated, since the scene sets the flocks to play on awake and
  // a running system would already have its pattern.
  for (const auto& ref : _DoveEffect) {
    if (engine::ParticleSystem* doves = ref.Get()) doves->SetRandomSeed(seed);
  }
  if (!_DoveEffect.empty()) {
    // Just the first flock is switched on here; the others stay inactive as the scene built them.
    if (engine::ParticleSystem* first = _DoveEffect.front().Get()) first->GetGameObject().SetActive(true);
  }
}

void LobbyMainUI::OpenReviewUI() {
  const UserMgr* owner = UserMgr::Singleton.Get();
  // A nonzero "Review" preference keeps the dialog away, and so does a player who has not yet
  // opened kReviewStage.
  if (owner == nullptr || engine::Prefs::GetInt("Review") != 0) return;
  const std::vector<std::string>& opened = owner->_QVUserData._OpenStageList;
  if (std::find(opened.begin(), opened.end(), kReviewStage) == opened.end()) return;
  if (!ScreenCheck::TemplateReady(kReviewPath, kWho)) return;
  SimpleScript::MakeObjectWithParent(kReviewPath, _MainUI.Get());
}

void LobbyMainUI::SetAudio() {
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlayMusic(kTownMusic);
}

void LobbyMainUI::MakeAdGiftBox() {
  engine::GameObject* anchorParent = _AdGiftBoxObj.Get();
  // The anchor is the first child of the spot object, so child order matters if the spot gains
  // more children.
  engine::Transform* anchor = anchorParent != nullptr ? anchorParent->GetTransform().GetChild(0) : nullptr;
  if (anchor == nullptr) {
    engine::Log::Warning("LobbyMainUI: the gift box spot has no anchor; no gift boxes");
    return;
  }
  if (!ScreenCheck::TemplateReady(kAdGiftBoxPath, kWho)) return;
  // The boxes live in the effect layer of the UI while the anchor stands in the world; the
  // follower set below ties the two together.
  engine::GameObject* boxes = SimpleScript::MakeObjectWithParent(kAdGiftBoxPath, _EffectUI.Get());
  if (boxes == nullptr) return;
  if (auto* follower = boxes->GetComponent<SetWorldPostionToUIScreenScript>()) {
    follower->SetTarget(anchor->GetGameObject());
  } else {
    engine::Log::Warning(
        "LobbyMainUI: the gift boxes have no screen follower; they stay where they were made");
  }
}

}  // namespace qv
