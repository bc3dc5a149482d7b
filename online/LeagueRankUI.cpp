/*
 * Shows the ranking one page at a time. Start and each page change set the label and launch
 * GetLeagueRank, which asks the server for the page at _Index, keeps the entries with points and
 * hands them to ShowList to build the rows. The loading mark doubles as the guard against
 * overlapping requests: GetLeagueRank raises it, and TouchChangeIndex does nothing while it is up.
 * RegisterTemplates builds the row and the screen, whose child names are the ones the other
 * methods look up.
 */
#include "online/LeagueRankUI.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/net/Http.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "online/LeagueMgr.h"
#include "online/LeagueRankReply.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 340;
constexpr std::string_view kWho = "LeagueRankUI";

void SetChildText(engine::GameObject& parent, std::string_view name, std::string text) {
  if (engine::Transform* child = parent.GetTransform().Find(name))
    if (auto* label = child->GetGameObject().GetComponent<engine::Label>()) label->SetText(std::move(text));
}

// A reference that is unset counts as not shown, so a screen without a loading mark does not block
// paging.
bool Shown(const engine::Ref<engine::GameObject>& object) {
  const engine::GameObject* o = object.Get();
  return o && o->ActiveSelf();
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void LeagueRankUI::Start() {
  if (engine::Label* label = _RankPointLabel.Get())
    label->SetText(engine::Format::N0(MyUtil::GetLeagueRankPoint()));
  ShowPageLabel();
  StartRoutine("GetLeagueRank", GetLeagueRank());
}

// Places count from 1 while _Index counts from 0: with ten slots, _Index 2 gives first = 21 and
// the label "21~30". The sum is made in 64 bits so that the product cannot overflow.
void LeagueRankUI::ShowPageLabel() {
  const std::int64_t first = std::int64_t{_Index} * _PageSlotCount + 1;
  if (engine::Label* label = _RankListLabel.Get())
    label->SetText(std::to_string(first) + "~" + std::to_string(first + _PageSlotCount - 1));
}

engine::Routine LeagueRankUI::GetLeagueRank() {
  SetShown(_LoadingObj, true);
  SetShown(_NoRank, false);
  // At least one entry is asked for, even if the slot count was set to 0 or less.
  const std::int32_t count = std::max(_PageSlotCount, 1);
  engine::HttpRequest reply = engine::Http::PostForm(
      LeagueMgr::kGetRankPath, {{"countryCode", MyUtil::GetCountryCode()},
                                {"startIndex", std::to_string(std::int64_t{_Index} * count)},
                                {"getRankCount", std::to_string(count)}});
  co_await reply;
  // A failed or unreadable page keeps its loading mark.
  if (reply.isError()) {
    engine::Log::Info("LeagueRankUI: no ranking (" + reply.Result().error + ")");
    co_return;
  }
  const std::optional<std::vector<LeagueRankReply::Record>> records =
      LeagueRankReply::Parse(reply.text(), static_cast<std::size_t>(count), true, kWho);
  if (!records) co_return;
  _LeagueRankList.clear();
  for (const LeagueRankReply::Record& record : *records) {
    // The reply's own point replaces the one packed in the profile, since ShowList reads it from
    // the player. Entries with 0 points are not listed.
    record.player->RankPoint = record.rankPoint;
    if (record.rankPoint != 0) _LeagueRankList.push_back(record.player);
  }
  // The rows are built before the loading mark goes down, so a page change cannot start while the
  // list is half made.
  ShowList();
  SetShown(_LoadingObj, false);
}

// Only adds rows; the previous page's rows must already be gone, which TouchChangeIndex sees to
// before it starts the request.
void LeagueRankUI::ShowList() {
  if (_LeagueRankList.empty()) {
    SetShown(_NoRank, true);
    return;
  }
  engine::GameObject* list = _List.Get();
  if (!list) return;
  const UserMgr* owner = UserMgr::Singleton.Get();
  for (std::size_t i = 0; i < _LeagueRankList.size(); ++i) {
    const ServerPlayer& player = *_LeagueRankList[i];
    engine::GameObject* slot = SimpleScript::MakeObjectWithParent(kSlotPath, list);
    // A row that cannot be made is skipped without shifting the others, because the place is
    // worked out from i.
    if (!slot) continue;
    SetChildText(*slot, "Nick", player.Nick);
    // On _Index 3 with ten a page, the entry at i = 4 shows "35.".
    SetChildText(
        *slot, "Rank",
        std::to_string(std::int64_t{_Index} * _PageSlotCount + static_cast<std::int64_t>(i) + 1) + ".");
    SetChildText(*slot, "RankPoint", engine::Format::N0(player.RankPoint));
    // The mark is set both ways, and with no record owner no row is marked.
    if (engine::Transform* you = slot->GetTransform().Find("You"))
      you->GetGameObject().SetActive(owner && player._UniqueID == owner->_QVUserData._UniqueId);
  }
  // The grid lays out its children once, after the last row was added.
  if (auto* grid = list->GetComponent<engine::Grid>()) grid->Reposition();
}

// Leaves before any sound or request when the step would go past the first or last page, so the
// rows on view stay. With kLastPage 9 and ten a page, the last place that can be reached is 100.
void LeagueRankUI::TouchChangeIndex(engine::GameObject* button) {
  if (Shown(_LoadingObj) || !button) return;
  const std::int32_t page = button->Name() == "Plus" ? _Index + 1 : _Index - 1;
  if (page < 0 || page > kLastPage) {
    _Index = std::clamp(page, 0, kLastPage);
    return;
  }
  _Index = page;
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound("Touch_01");
  // The old rows go at once, so the wait shows an empty list with the loading mark rather than the
  // rows of another page.
  if (engine::GameObject* list = _List.Get()) engine::DestroyChildren(list);
  ShowPageLabel();
  StartRoutine("GetLeagueRank", GetLeagueRank());
}

void LeagueRankUI::ShowLeagueInfoUI() {
  SimpleScript::MakeObjectWithParent(kRewardInfoPath, MyUtil::GetMainUI());
}

void LeagueRankUI::TouchClose() { engine::Destroy(&_gameObject()); }

// Must have run before either path is used to make an object. The child names given here are
// looked up as strings by ShowList, so renaming one silently leaves its text or mark unset.
void LeagueRankUI::RegisterTemplates() {
  engine::Resources::Register(kSlotPath, [] {
    engine::GameObject& slot = engine::GameObject::Create("LeagueRankSlot");
    TemplateParts::Text(slot, "Rank", "", 3, {-260, 0}, {80, 30});
    TemplateParts::Text(slot, "Nick", "", 3, {-40, 0}, {300, 30});
    TemplateParts::Text(slot, "RankPoint", "", 3, {200, 0}, {140, 30});
    engine::GameObject& you =
        TemplateParts::Text(slot, "You", MyUtil::GetLocalizeTextWithKey("LeagueRank_You_01"), 3, {300, 0},
                            {80, 30})
            .GetGameObject();
    // Hidden from the start, so a row shows the mark only once ShowList has matched the player's
    // id.
    you.SetActive(false);
    return &slot;
  });
  engine::Resources::Register(kPath, [] {
    engine::GameObject& root = TemplateParts::Screen("LeagueRankUI", kPanelDepth);
    auto& screen = root.AddComponent<LeagueRankUI>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {800, 640}).GetGameObject();
    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("LeagueRank_Title_01"), 2, {0, 280},
                        {500, 40});
    TemplateParts::Text(ui, "MyPointCaption", MyUtil::GetLocalizeTextWithKey("LeagueInfo_RankPoint_01"), 2,
                        {-200, 235}, {220, 30});
    screen._RankPointLabel = &TemplateParts::Text(ui, "MyPoint", "0", 2, {0, 235}, {160, 30});
    screen._RankListLabel = &TemplateParts::Text(ui, "Places", "", 2, {0, -230}, {200, 30});
    screen._List = &TemplateParts::Column(ui, "List", {0, 190}, {700, 38}).GetGameObject();
    engine::GameObject& none =
        TemplateParts::Text(ui, "NoRank", MyUtil::GetLocalizeTextWithKey("LeagueRank_None_01"), 2, {0, 0},
                            {500, 40})
            .GetGameObject();
    // This and the loading text start hidden; GetLeagueRank decides which of them shows.
    none.SetActive(false);
    screen._NoRank = &none;
    engine::GameObject& loading =
        TemplateParts::Text(ui, "Loading", MyUtil::GetLocalizeTextWithKey("LeagueRank_Loading_01"), 2,
                            {0, -40}, {500, 40})
            .GetGameObject();
    loading.SetActive(false);
    screen._LoadingObj = &loading;
    for (const char* name : {"Minus", "Plus"}) {
      // The name serves three ends: it is the button's name, which TouchChangeIndex compares with
      // "Plus", it forms the caption key, such as "LeagueRank_Plus_01", and its first letter
      // chooses the right or left side.
      engine::Button& page = TemplateParts::CaptionButton(ui, name, std::string("LeagueRank_") + name + "_01",
                                                          3, {name[0] == 'P' ? 160.0f : -160.0f, -230});
      // The button's own object is passed along, because one handler serves both directions.
      page.onClick.Add(&screen, &LeagueRankUI::TouchChangeIndex, &page.GetGameObject());
    }
    TemplateParts::CaptionButton(ui, "RewardBtn", "LeagueRank_Reward_01", 3, {-200, -280})
        .onClick.Add(&screen, &LeagueRankUI::ShowLeagueInfoUI);
    TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 3, {200, -280})
        .onClick.Add(&screen, &LeagueRankUI::TouchClose);
    return &root;
  });
}

}  // namespace qv
