/*
 * Runs the league scene from its opening. Start launches one routine that first settles the local
 * record (level, podium notice, season) and only then sends the player's entry and asks for the
 * ranking, so what is published already reflects a season that was just renewed. The ranking reply
 * fills _LeagueRankList, and both the podium figures and the touches on a podium place read that
 * list by the same index. The record itself belongs to UserMgr, and the steps that need it stop
 * when there is no owner.
 */
#include "online/LeagueMgr.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include "battle/Player.h"
#include "core/CustomData.h"
#include "core/DateText.h"
#include "core/MyAudioMgr.h"
#include "core/MyServerTime.h"
#include "core/MyUtil.h"
#include "core/ScreenCheck.h"
#include "core/SimpleScript.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/net/Http.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/random/Random.h"
#include "engine/render/MapSymbol.h"
#include "engine/scene/StaticReset.h"
#include "engine/time/Time.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "online/AnotherPlayerUI.h"
#include "online/LeagueRankReply.h"

namespace qv {

namespace {

// Singleton is static and would keep its value across a static reset, so its clearing is
// registered during static initialisation.
const bool kResetRegistered = engine::StaticReset::Register([] { LeagueMgr::Singleton.Reset(); });

constexpr std::string_view kWho = "LeagueMgr";
constexpr std::string_view kFigurePrefix = "Character/MyChar/";

// Recurses through the children, so the whole tree under the object lands on the layer and not
// just its root.
void SetLayerAll(engine::GameObject& object, int layer) {
  object.SetLayer(layer);
  for (engine::Transform* child : object.GetTransform().Children())
    SetLayerAll(child->GetGameObject(), layer);
}

// A slot without a child of that name is left as it is, so a podium layout may omit parts.
void SetChildShown(engine::GameObject& parent, std::string_view name, bool shown) {
  if (engine::Transform* child = parent.GetTransform().Find(name)) child->GetGameObject().SetActive(shown);
}

void SetChildText(engine::GameObject& parent, std::string_view name, std::string text) {
  if (engine::Transform* child = parent.GetTransform().Find(name))
    if (auto* label = child->GetGameObject().GetComponent<engine::Label>()) label->SetText(std::move(text));
}

// Flooring to days drops the time of day, because a weekday can only be built from a whole day.
bool IsSunday(LocalDateTime time) {
  return std::chrono::weekday(std::chrono::floor<std::chrono::days>(time)) == std::chrono::Sunday;
}

}  // namespace

void LeagueMgr::Register() {
  (void)kResetRegistered;
  // An empty optional means that no league manager exists; a manager whose _MainUI is unset still
  // answers, with a null pointer inside the optional.
  MyUtil::RegisterMainUI(MyUtil::MainUIOwner::LeagueMgr, []() -> std::optional<engine::GameObject*> {
    if (LeagueMgr* mgr = Singleton.Get()) return mgr->_MainUI.Get();
    return std::nullopt;
  });
}

void LeagueMgr::Awake() { Singleton = this; }

void LeagueMgr::OnDestroy() {
  // Clears the reference only while it still points here, so a manager destroyed late cannot wipe
  // out one that has since taken its place.
  if (Singleton.Get() == this) Singleton.Reset();
}

void LeagueMgr::Start() { StartRoutine("StartSequence", StartSequence()); }

// The checks run in one go up to the first co_await; from there on other code can run between the
// steps, so what they rely on must be looked up again afterwards.
engine::Routine LeagueMgr::StartSequence() {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (!owner) {
    engine::Log::Error("LeagueMgr: no record owner");
    co_return;
  }
  MyLeagueData& league = owner->_QVUserData._MyLeagueData;
  // The scene's timer starts the first season; repeated here so the order of starts never matters.
  if (league._StartDate.empty()) MyUtil::ResetMyLeagueData();
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlayMusic(kMusic);
  MyUtil::ReloadCharStat();
  // Battles start unlocked; CheckSeason below may show the lock again, so this has to come first.
  if (engine::GameObject* lock = _BattleBtnLock.Get()) lock->SetActive(false);
  MyUtil::CheckLeagueLevel();
  engine::Time::timeScale = 1.0f;
  league._LoseCount = std::max(league._LoseCount, 0);
  CheckPodium();
  CheckSeason();
  ShowSeasonDates();
  // Publishing is awaited before the ranking is asked for, so the request for the podium goes out
  // only after the player's own entry was answered.
  co_await SetMyServerPlayerData();
  co_await GetLeagueRank();
  // The owner is fetched again because it may have gone while the two requests were waiting.
  if (UserMgr* still = UserMgr::Singleton.Get()) still->SaveUserData();
}

// Without a rank point the podium gives way to the notice, except on Sundays, when the podium
// stays for everyone.
void LeagueMgr::CheckPodium() {
  if (MyUtil::GetLeagueRankPoint() != 0 || IsSunday(MyServerTime::_CurrentTime)) return;
  if (engine::GameObject* notice = _NoRankUI.Get()) notice->SetActive(true);
  if (engine::GameObject* button = _RankBtn.Get()) button->SetActive(false);
  for (const auto& slot : _RankObj)
    if (engine::GameObject* s = slot.Get()) s->SetActive(false);
}

// A season spans seven calendar days counted from its start. One begun on the 3rd has the 9th as
// its last day: up to the 8th nothing changes here, on the 9th the lock and summary are handled,
// and from the 10th a new season starts.
void LeagueMgr::CheckSeason() {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (!owner) return;
  MyLeagueData& league = owner->_QVUserData._MyLeagueData;
  const auto today = std::chrono::floor<std::chrono::days>(MyServerTime::_CurrentTime);
  std::optional<LocalDateTime> start = DateText::Parse(league._StartDate);
  if (!start) {
    // A damaged date would leave the season without an end: a new one starts.
    engine::Log::Warning("LeagueMgr: the season start \"" + league._StartDate +
                         "\" does not read; a new season starts");
  }
  // Without a readable start, today is only a filler; the test below resets the season on !start
  // before the value matters.
  const auto last = start ? std::chrono::floor<std::chrono::days>(*start) + std::chrono::days(6) : today;
  if (!start || today > last) {
    MyUtil::ResetMyLeagueData();
    // Saved at once, so the new season is kept even if the scene closes during the requests that
    // follow.
    owner->SaveUserData();
    return;
  }
  if (today < last) return;
  // The last day shows the lock over the battle button unless _ClonePVP is set.
  if (engine::GameObject* lock = _BattleBtnLock.Get()) lock->SetActive(!CustomData::_ClonePVP);
  // Only a player who has scored gets the summary, and only when its template is ready.
  if (MyUtil::GetLeagueRankPoint() != 0 && ScreenCheck::TemplateReady(kFinishPath, kWho))
    SimpleScript::MakeObjectWithParent(kFinishPath, _MainUI.Get());
}

// Adds the same six days as CheckSeason, so the second date is the last day itself and not the day
// after. The two must change together. An unreadable start leaves the label untouched.
void LeagueMgr::ShowSeasonDates() {
  const UserMgr* owner = UserMgr::Singleton.Get();
  engine::Label* label = _TimeLabel.Get();
  if (!owner || !label) return;
  const std::optional<LocalDateTime> start = DateText::Parse(owner->_QVUserData._MyLeagueData._StartDate);
  if (!start) return;
  const std::string country = MyUtil::GetCountryCode();
  label->SetText(SimpleScript::ConvertDateTimeToString(*start, country) + " ~ " +
                 SimpleScript::ConvertDateTimeToString(*start + std::chrono::days(6), country));
}

void LeagueMgr::TouchInfoUI() {
  if (engine::GameObject* info = _InfoUI.Get()) info->SetActive(true);
}

void LeagueMgr::TouchBattleBtnLock() {
  if (ScreenCheck::TemplateReady(kNoBattlePath, kWho))
    SimpleScript::MakeObjectWithParent(kNoBattlePath, _MainUI.Get());
}

void LeagueMgr::HideLoading() {
  for (const auto& slot : _RankObj)
    if (engine::GameObject* s = slot.Get()) SetChildShown(*s, "Loading", false);
}

engine::Routine LeagueMgr::SetMyServerPlayerData() {
  const UserMgr* owner = UserMgr::Singleton.Get();
  if (!owner) co_return;
  const std::int32_t point = MyUtil::GetLeagueRankPoint();
  // A player with no points, or fewer than none, is not published, and the sequence goes straight
  // on to the ranking.
  if (point <= 0) {
    engine::Log::Info("랭킹 포인트가 너무 낮습니다.");
    co_return;
  }
  const std::shared_ptr<ServerPlayer> me = MyUtil::GetCurrentMyServerPlayer();
  if (!me) co_return;
  const QVUserData& record = owner->_QVUserData;
  engine::HttpRequest reply =
      engine::Http::PostForm(kSetRankPath, {{"uniqueID", record._UniqueId},
                                            {"rankPoint", std::to_string(point)},
                                            {"nick", record._Nick},
                                            {"countryCode", MyUtil::GetCountryCode()},
                                            {"playerData", MyUtil::PackServerPlayer(*me)}});
  // What the server answers changes nothing here.
  co_await reply;
}

// Every early return happens before the old list is cleared, so a failed or unreadable reply
// leaves the podium and its loading marks as they were.
engine::Routine LeagueMgr::GetLeagueRank() {
  engine::HttpRequest reply =
      engine::Http::PostForm(kGetRankPath, {{"countryCode", MyUtil::GetCountryCode()},
                                            {"startIndex", "0"},
                                            {"getRankCount", std::to_string(kPodiumSlots)}});
  co_await reply;
  if (reply.isError()) {
    engine::Log::Info("LeagueMgr: no ranking (" + reply.Result().error + ")");
    co_return;
  }
  const std::optional<std::vector<LeagueRankReply::Record>> records =
      LeagueRankReply::Parse(reply.text(), kPodiumSlots, false, kWho);
  if (!records) co_return;
  _LeagueRankList.clear();
  // Parse was told not to read a separate point here, so the point inside the profile decides;
  // entries with 0 are dropped and take no place.
  for (const LeagueRankReply::Record& record : *records)
    if (record.player->RankPoint != 0) _LeagueRankList.push_back(record.player);
  for (std::size_t i = 0; i < _LeagueRankList.size() && i < _RankObj.size(); ++i) {
    if (engine::GameObject* slot = _RankObj[i].Get()) ShowFigure(*slot, *_LeagueRankList[i]);
    // A short random pause makes the figures appear one after another. Both sizes are tested again
    // on each pass, after the wait.
    co_await engine::WaitSeconds(engine::Random::Range(0.01f, 0.1f));
  }
  // Covers all slots, including those for which no entry came.
  HideLoading();
}

void LeagueMgr::ShowFigure(engine::GameObject& slot, const ServerPlayer& player) {
  // The skin code comes from the server: only a figure the game has is made.
  const std::string model = std::string(kFigurePrefix) + player.SkinCode;
  if (!player.SkinCode.empty() && engine::Resources::Exists(model)) {
    if (engine::GameObject* figure = SimpleScript::MakeObjectWithParent(model, &slot)) {
      // Half of the figures on average are mirrored, since a negative x scale flips them.
      if (SimpleScript::CheckProbability(50)) figure->GetTransform().SetLocalScale({-1, 1, 1});
      Player* unit = figure->GetComponent<Player>();
      if (unit) unit->SetJustSprite();
      figure->GetTransform().SetLocalEulerAngles({-90, 0, 0});
      if (unit)
        for (const auto& item : player.EquipItemData)
          if (item && !item->ItemCode.empty()) unit->SetCustomEquipment(item->ItemCode);
      if (auto* symbol = figure->GetComponent<engine::MapSymbol>()) symbol->SetEnabled(false);
      // Done after equipping, so that objects already attached by then are moved to the UI layer
      // as well.
      SetLayerAll(*figure, kUiLayer);
      if (unit) unit->_AtkStop = true;
    }
  } else {
    engine::Log::Warning("LeagueMgr: no figure \"" + model + "\" for a podium place");
  }
  SetChildText(slot, "Nick", player.Nick);
  SetChildText(slot, "RankPoint", engine::Format::N0(player.RankPoint));
  SetChildText(slot, "Title", MyUtil::GetLeagueTitle(player.TitleCode));
  SetChildShown(slot, "Blank", false);
}

// The slot's name is its place: "3" reads entry 2 of _LeagueRankList. A name with a character
// other than a digit is ignored, and an empty one leaves place at 0, which the range test rejects.
void LeagueMgr::ShowAnotherPlayerUI(engine::GameObject* slot) {
  if (!slot) return;
  int place = 0;
  for (char c : slot->Name()) {
    if (c < '0' || c > '9') return;
    place = place * 10 + (c - '0');
    // Stopping above 100 keeps a long string of digits from overflowing the int.
    if (place > 100) return;
  }
  if (place < 1 || static_cast<std::size_t>(place) > _LeagueRankList.size()) return;
  const std::shared_ptr<ServerPlayer>& player = _LeagueRankList[static_cast<std::size_t>(place - 1)];
  const UserMgr* owner = UserMgr::Singleton.Get();
  // The player's own place gives a short notice instead of the profile screen.
  if (owner && player->_UniqueID == owner->_QVUserData._UniqueId) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::AutoHide, "Me_01");
    return;
  }
  if (!ScreenCheck::TemplateReady(kAnotherPlayerPath, kWho)) return;
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(kAnotherPlayerPath, _MainUI.Get());
  if (AnotherPlayerUI* screen = made != nullptr ? made->GetComponent<AnotherPlayerUI>() : nullptr)
    screen->SetServerPlayer(*player);
}

}  // namespace qv
