/*
 * Shows the player's league results and pays a rank reward in cash and coins. Start fills the
 * result labels from the stored league data and pays nothing. GetBigReward and GetSmallReward each
 * choose a reward row of the league table and hand its two amounts to ShowRewardInfo, which
 * credits them and then calls ResetLeagueData to clear the season and save. ConvertRankPoint
 * stands apart and only reads a ranking reply.
 */
#include "online/FinishLeagueUI.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "online/LeagueRankReply.h"
#include "tables/ContentKeys.h"
#include "tables/ContentReaders.h"
#include "tables/League_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 340;

// A label that is not there is skipped, so callers need no null check of their own.
void SetText(const engine::Ref<engine::Label>& label, std::string text) {
  if (engine::Label* l = label.Get()) l->SetText(std::move(text));
}

}  // namespace

// Without a UserMgr the labels keep the texts they were built with, "0" for the four result rows.
void FinishLeagueUI::Start() {
  const UserMgr* owner = UserMgr::Singleton.Get();
  if (!owner) return;
  const MyLeagueData& league = owner->_QVUserData._MyLeagueData;
  // A level with no row in the table leaves the emblem as it was built.
  if (const League_DbRow* row = TableRegistry::_League_DB->GetRow(ContentKeys::LeagueLevel(league._Lv)))
    if (engine::Sprite* icon = _LeagueIcon.Get()) {
      icon->SetSpriteName(row->_IconSprite);
      icon->MakePixelPerfect();
    }
  SetText(_WinCountLabel, engine::Format::N0(league._WinCount));
  SetText(_LoseCountLabel, engine::Format::N0(league._LoseCount));
  // Both counts are widened before the addition, so the sum cannot overflow an integer. 7 wins and
  // 3 losses give 7 / 10 * 100 = 70; without battles the percentage is 0 and nothing is divided.
  const double battles = static_cast<double>(league._WinCount) + static_cast<double>(league._LoseCount);
  const double percent = battles > 0 ? static_cast<double>(league._WinCount) / battles * 100.0 : 0.0;
  SetText(_PercentLabel, engine::Format::Fixed(percent, 1) + "%");
  SetText(_RankPointLabel, engine::Format::N0(MyUtil::GetLeagueRankPoint()));
}

void FinishLeagueUI::DestoryUI() { engine::Destroy(&_gameObject()); }

// Bands are numbered from 1, so this count is also the number of the last band; GetSmallReward
// relies on that for its key.
int FinishLeagueUI::GetRankDBCount() {
  return ContentReaders::Count(*TableRegistry::_League_DB, ContentKeys::LeagueRank);
}

// Writes the place before the search, so it is shown even when no band matches and nothing is
// paid.
void FinishLeagueUI::GetBigReward(std::int32_t place) {
  SetText(_LeagueRank, MyUtil::GetLocalizeTextWithKey("Rank_01", std::to_string(place)));
  const int bands = GetRankDBCount();
  for (int band = 1; band <= bands; ++band) {
    const League_DbRow* row = TableRegistry::_League_DB->GetRow(ContentKeys::LeagueRank(band));
    // A row needs both ends of its range and both amounts; one that is short of either is passed
    // over and the search goes on.
    if (!row || row->_RankRange.size() < 2 || row->_Reward.size() < 2) continue;
    // Both ends belong to the band: a range of 2 to 10 takes places 2 and 10 but not 11. Returning
    // at the first match keeps an overlapping later band from paying as well.
    if (place >= row->_RankRange[0] && place <= row->_RankRange[1]) {
      ShowRewardInfo(row->_Reward[0], row->_Reward[1]);
      return;
    }
  }
}

void FinishLeagueUI::GetSmallReward() {
  SetText(_LeagueRank, MyUtil::GetLocalizeTextWithKey("Rank_03", "100"));
  const League_DbRow* row = TableRegistry::_League_DB->GetRow(ContentKeys::LeagueRank(GetRankDBCount()));
  if (row && row->_Reward.size() >= 2) ShowRewardInfo(row->_Reward[0], row->_Reward[1]);
}

// Credits on each call, so call it once per season result. The amounts are added before
// ResetLeagueData because its save then stores the payment together with the reset.
void FinishLeagueUI::ShowRewardInfo(std::int32_t cash, std::int32_t coins) {
  if (engine::GameObject* loading = _LoadingUI.Get()) loading->SetActive(false);
  SetText(_RewardCrystalLabel, engine::Format::N0(cash));
  SetText(_RewardCoinlLabel, engine::Format::N0(coins));
  if (UserMgr* owner = UserMgr::Singleton.Get()) {
    owner->AddCash(cash);
    owner->AddCoin(coins);
  }
  ResetLeagueData();
}

void FinishLeagueUI::ResetLeagueData() {
  MyUtil::ResetMyLeagueData();
  if (UserMgr* owner = UserMgr::Singleton.Get()) owner->SaveUserData();
}

std::int32_t FinishLeagueUI::ConvertRankPoint(std::string_view reply) {
  const std::optional<std::vector<LeagueRankReply::Record>> records =
      LeagueRankReply::Parse(reply, std::numeric_limits<std::size_t>::max(), false, "FinishLeagueUI");
  // Starting from 0 means that negative points are never returned; points of 120, 340 and 90 give
  // 340.
  std::int32_t best = 0;
  if (!records) return best;
  for (const LeagueRankReply::Record& record : *records) {
    record.player->_UniqueID = record.uniqueId;
    best = std::max(best, record.player->RankPoint);
  }
  return best;
}

void FinishLeagueUI::RegisterTemplates() {
  // The captions are looked up when the builder runs, not when it is registered.
  engine::Resources::Register(kPath, [] {
    engine::GameObject& root = TemplateParts::Screen("FinishLeagueUI", kPanelDepth);
    auto& screen = root.AddComponent<FinishLeagueUI>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {700, 500}).GetGameObject();
    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("LeagueFinish_Title_01"), 2, {0, 200},
                        {500, 40});
    screen._LeagueIcon = &TemplateParts::Picture(ui, "LeagueIcon", "League_Icon_01", 2, {100, 100});
    screen._LeagueIcon->GetTransform().SetLocalPosition({0, 110, 0});
    const auto row = [&](const char* name, const char* caption, float y) {
      TemplateParts::Text(ui, std::string(name) + "Caption", MyUtil::GetLocalizeTextWithKey(caption), 2,
                          {-120, y}, {220, 32});
      return &TemplateParts::Text(ui, name, "0", 2, {120, y}, {220, 32});
    };
    screen._WinCountLabel = row("Win", "LeagueInfo_Win_01", 30);
    screen._LoseCountLabel = row("Lose", "LeagueInfo_Lose_01", -10);
    screen._PercentLabel = row("Percent", "LeagueInfo_Percent_01", -50);
    screen._RankPointLabel = row("RankPoint", "LeagueInfo_RankPoint_01", -90);
    screen._LeagueRank = &TemplateParts::Text(ui, "LeagueRank", "", 2, {0, -130}, {400, 32});
    engine::GameObject& reward = engine::GameObject::Create("Reward", &ui);
    screen._RewardCrystalLabel = &TemplateParts::Text(reward, "Cash", "", 2, {-120, -170}, {200, 32});
    screen._RewardCoinlLabel = &TemplateParts::Text(reward, "Coin", "", 2, {120, -170}, {200, 32});
    engine::GameObject& loading = engine::GameObject::Create("LoadingUI", &ui);
    loading.SetActive(false);
    screen._LoadingUI = &loading;
    TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 3, {0, -220})
        .onClick.Add(&screen, &FinishLeagueUI::DestoryUI);
    return &root;
  });
}

}  // namespace qv
