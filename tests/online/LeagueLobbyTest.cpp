/*
 * Covers the weekly league from its scene down to the single rules: free entries and their refill,
 * the draw that leads into a battle, titles, season change, ranking replies and the ranking pages.
 * The tests set the static server clock and the record's league data, open the scene or a screen
 * over them, and compare labels, record and stored copy. Network answers come from a local test
 * server, whose list of requests also shows what was sent. Clock and record are usually set before
 * the scene opens, because the scene decides about lock, summary and season on entry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/MainSceneMgr.h"
#include "core/AlertUI.h"
#include "core/DateText.h"
#include "core/MyServerTime.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/UserDataStore.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Settings.h"
#include "engine/testing/HttpTestServer.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "online/FinishLeagueUI.h"
#include "online/LeagueBattleMenuUI.h"
#include "online/LeagueInfoUI.h"
#include "online/LeagueMgr.h"
#include "online/LeagueRankReply.h"
#include "online/LeagueRankUI.h"
#include "online/LeagueRewardInfoUI.h"
#include "online/LeagueScene.h"
#include "online/LeagueTimerMgr.h"
#include "online/ServerPlayer.h"
#include "stages/NextMapMgr.h"
#include "stages/StageData.h"
#include "tables/Config_Db.h"
#include "tests/battle/BattleRecord.h"
#include "tests/online/ShownAlerts.h"
#include "tests/tables/ContentTables.h"

namespace qv {
namespace {

using std::chrono::days;

// Without an hour the time is noon, which keeps plain dates away from the edges of a day.
LocalDateTime At(int year, unsigned month, unsigned day, int hour = 12, int minute = 0, int second = 0) {
  return DateText::FromCivil(year, month, day, hour, minute, second);
}
// The week of the tests: Monday 2026-12-28 to Sunday 2027-01-03.
const LocalDateTime kMonday = At(2026, 12, 28);

// Makes the profile field of a ranking record. It holds a point of its own, separate from the one
// written after it in the reply, so tests can let the two disagree.
std::string Packed(const std::string& nick, std::int32_t point, const std::string& id) {
  ServerPlayer player;
  player.Nick = nick;
  player.RankPoint = point;
  player._UniqueID = id;
  player.SkinCode = "Char_01_0";
  return MyUtil::PackServerPlayer(player);
}

// The league scene over the shipped tables, with a record owner, a character and a test server.
class LeagueLobby : public BattleRecordTest {
 protected:
  void SetUp() override {
    BattleRecordTest::SetUp();
    // Sends the league's requests to the test server; it must be set before a scene opens, as the
    // visit starts them.
    engine::Settings::Set(engine::Settings::kGameServerUrl, server_.BaseUrl());
    Owned("Char_01", 1, {"Char_01_0"});
    Record()._Nick = "로빈";
    Record()._UniqueId = "me-1";
    Record()._Cash = 100;
    Record()._Coin = 5000;
    League()._Lv = 1;
    League()._FreeEnterCount = 5;
    MyServerTime::_CurrentTime = kMonday + days(2);  // Wednesday noon
    LeagueScene::RegisterScene();
    AlertUI::RegisterTemplates();
    // The scene that follows a draw is registered with an empty builder, so leaving the lobby
    // shows in the active scene's name without any map being loaded.
    engine::SceneManager::Register(NextMapMgr::kSceneName, [](engine::Scene&) {});
  }
  void TearDown() override {
    // The clock is static and would otherwise keep this test's date for the next fixture.
    MyServerTime::_CurrentTime = {};
    BattleRecordTest::TearDown();
  }
  static MyLeagueData& League() { return Record()._MyLeagueData; }
  static std::string Active() { return engine::SceneManager::GetActiveScene().Name(); }
  // Two frames let the scene's objects start before LeagueMgr::Singleton is used.
  void OpenScene() {
    LoadSceneNow("LeagueScene");
    RunFrames(2);
    ASSERT_TRUE(LeagueMgr::Singleton);
  }
  // Builds a screen under the main UI and gives its component after one frame, when its labels are
  // filled. Null means that the path made no object or that the component is missing.
  template <class T>
  T* Open(const char* path) {
    engine::GameObject* made = engine::Instantiate(path, MyUtil::GetMainUI());
    RunFrames(1);
    return made ? made->GetComponent<T>() : nullptr;
  }
  static std::string Text(engine::Component& screen, const std::string& path) {
    return Text(screen.GetGameObject(), path);
  }
  // A missing label gives a text naming the path instead of null, so a failed comparison says
  // which child was not found.
  static std::string Text(engine::GameObject& object, const std::string& path) {
    engine::Transform* child = object.GetTransform().Find(path);
    auto* label = child ? child->GetGameObject().GetComponent<engine::Label>() : nullptr;
    return label ? label->Text() : "<no label " + path + ">";
  }
  static std::vector<std::string> Alerts() { return ShownAlertTexts(); }
  // Uses the state in the hierarchy, so an object under a hidden parent counts as hidden; a
  // destroyed one does as well.
  static bool Shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->ActiveInHierarchy();
  }

  engine::HttpTestServer server_;
};

TEST_F(LeagueLobby, RefillPricesRiseByTheStepUpToFifty) {
  TableCopy<Config_Db> config(*TableRegistry::_Config_DB);
  // The first number is the starting price and the second the step: 10, 25, 40, and then 55, which
  // is cut to 50.
  config.Row(0)._Reset_League_FreeEnter_Cost = {10, 15};
  const std::vector<int> prices = {10, 25, 40, 50, 50, 50};
  for (std::size_t bought = 0; bought < prices.size(); ++bought) {
    League()._ResetFreeEnterCount = static_cast<int>(bought);
    EXPECT_EQ(MyUtil::GetLeagueRefillCost(), prices[bought]) << bought;
  }
  // A damaged count still gives a price in range.
  League()._ResetFreeEnterCount = -7;
  EXPECT_EQ(MyUtil::GetLeagueRefillCost(), 10);
  // Two thousand million times the step of 15 does not fit into 32 bits, so a plain int product
  // would overflow before the upper limit could apply.
  League()._ResetFreeEnterCount = 2000000000;
  EXPECT_EQ(MyUtil::GetLeagueRefillCost(), 50);

  // Bought through the menu: the price is paid, the entries are back, the next price is higher.
  OpenScene();
  // With no entry left, the refill button takes the place of the enter button. One earlier
  // purchase makes the price 10 + 15 = 25.
  League()._FreeEnterCount = 0;
  League()._ResetFreeEnterCount = 1;
  auto* menu = Open<LeagueBattleMenuUI>(LeagueBattleMenuUI::kPath);
  ASSERT_TRUE(menu);
  EXPECT_FALSE(Shown(menu->_EnterBtn));
  ASSERT_TRUE(Shown(menu->_ResetBtn));
  EXPECT_EQ(Text(*menu, "UI/ResetBtn/Cost"), "25");
  menu->ResetFreeEnter();
  RunFrames(2);
  EXPECT_EQ(Record()._Cash, 75);
  EXPECT_EQ(League()._FreeEnterCount, config.Row(0)._League_FreeEnter);
  EXPECT_EQ(League()._ResetFreeEnterCount, 2);
  EXPECT_EQ(UserDataStore::Load().record._MyLeagueData._ResetFreeEnterCount, 2);
  // The menu is looked up again after the refill instead of being reached through the old pointer.
  // There must be exactly one, and with two purchases its next price is 10 + 2 * 15 = 40.
  std::vector<LeagueBattleMenuUI*> menus = MyUtil::GetMainUI()->GetComponentsInChildren<LeagueBattleMenuUI>();
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_TRUE(Shown(menus[0]->_EnterBtn));
  EXPECT_EQ(menus[0]->_ResetCost, 40);
  // Too little cash: nothing changes.
  Record()._Cash = 5;
  League()._FreeEnterCount = 0;
  // Called although 5 cash cannot pay 40: the handler must check before it changes the count or
  // the entries.
  menus[0]->ResetFreeEnter();
  EXPECT_EQ(Record()._Cash, 5);
  EXPECT_EQ(League()._FreeEnterCount, 0);
  EXPECT_EQ(League()._ResetFreeEnterCount, 2);
}

TEST_F(LeagueLobby, TheLastFreeEntryIsTakenOnceAndTheDrawLeavesForTheBattle) {
  OpenScene();
  League()._FreeEnterCount = 1;
  auto* menu = Open<LeagueBattleMenuUI>(LeagueBattleMenuUI::kPath);
  ASSERT_TRUE(menu);
  EXPECT_EQ(Text(*menu, "UI/Counts/FreeCount"), "1");
  // The roulette lights every slot but the last.
  std::vector<bool> lit(menu->_List.size(), false);
  // The slots light in turn, so each frame's state is added to what was seen before; one frame
  // alone would show only part of the round.
  for (int frame = 0; frame < 60; ++frame) {
    RunFrames(1);
    for (std::size_t i = 0; i < menu->_List.size(); ++i) lit[i] = lit[i] || menu->_List[i]->ActiveSelf();
  }
  EXPECT_EQ(lit, (std::vector<bool>{true, true, true, true, true, false}));

  // The second touch must do nothing. Only one entry is left, and taking it twice would push the
  // count below zero or start two draws.
  menu->TouchSelectBtn();
  menu->TouchSelectBtn();
  EXPECT_EQ(League()._FreeEnterCount, 0);
  EXPECT_EQ(UserDataStore::Load().record._MyLeagueData._FreeEnterCount, 0) << "taken before the battle";
  EXPECT_TRUE(Shown(menu->_Lock));
  EXPECT_TRUE(Shown(menu->_WaitUI));
  EXPECT_FALSE(Shown(menu->_EnterBtn));
  // After the draw a single slot stays lit and its name is the result. The name is copied because
  // the menu goes with its scene.
  int shown = 0;
  std::string drawn;
  for (const auto& slot : menu->_List)
    if (slot->ActiveSelf()) {
      ++shown;
      drawn = slot->Name();
    }
  ASSERT_EQ(shown, 1);
  // The draw holds the lobby for about two seconds: after 1.9 the scene is still active, and 0.2
  // more take it over the limit.
  RunSeconds(1.9);
  EXPECT_EQ(Active(), "LeagueScene");
  RunSeconds(0.2);
  RunFrames(2);
  EXPECT_EQ(Active(), NextMapMgr::kSceneName);
  ASSERT_TRUE(MainSceneMgr::_StageData);
  // The stage handed to the battle must carry the mode of the slot the player saw lit.
  const auto mode = LeagueBattleMenuUI::SlotMode(drawn);
  ASSERT_TRUE(mode);
  EXPECT_EQ(MainSceneMgr::_StageData->_StageMode, StageMode::League);
  EXPECT_EQ(MainSceneMgr::_StageData->_LeagueMode, mode->first);
  EXPECT_EQ(MainSceneMgr::_StageData->_IsItemMode, mode->second);
  EXPECT_FALSE(NextMapMgr::_LoadingOn);
  EXPECT_EQ(League()._FreeEnterCount, 0);
}

TEST_F(LeagueLobby, SlotNamesGiveTheirModes) {
  struct Case {
    const char* name;
    MyLeagueMode mode;
    bool items;
  };
  for (const Case& c :
       {Case{"1vs1", MyLeagueMode::OneVsOne, true}, Case{"2vs2", MyLeagueMode::TwoVsTwo, true},
        Case{"FreeForAll", MyLeagueMode::FreeForAll, true},
        Case{"1vs1_NoItem", MyLeagueMode::OneVsOne, false},
        Case{"2vs2_NoItem", MyLeagueMode::TwoVsTwo, false},
        Case{"FreeForAll_NoItem", MyLeagueMode::FreeForAll, false}}) {
    const auto mode = LeagueBattleMenuUI::SlotMode(c.name);
    ASSERT_TRUE(mode) << c.name;
    EXPECT_EQ(mode->first, c.mode) << c.name;
    EXPECT_EQ(mode->second, c.items) << c.name;
  }
  // An unknown name gives an empty result, so callers have to test it before reading the pair.
  EXPECT_FALSE(LeagueBattleMenuUI::SlotMode("3vs3"));
}

TEST_F(LeagueLobby, TheWindowEndClosesAnIdleMenuAndRefillsOnce) {
  TableCopy<Config_Db> config(*TableRegistry::_Config_DB);
  // Six-hour windows counted from midnight put 11:59:58 in the one that began at 06:00, with two
  // seconds to go.
  config.Row(0)._LeagueFreeEnter_Reset_Time = 6;
  MyServerTime::_CurrentTime = At(2026, 12, 30, 11, 59, 58);
  OpenScene();
  EXPECT_EQ(League()._FreeEnterStartTime, DateText::Format(At(2026, 12, 30, 6)));
  League()._FreeEnterCount = 2;
  auto* idle = Open<LeagueBattleMenuUI>(LeagueBattleMenuUI::kPath);
  ASSERT_TRUE(idle);
  EXPECT_EQ(Text(*idle, "UI/Counts/RestTime"), "00:00:02");
  // Closing destroys the menu, so it is watched through a Ref; the raw pointer must not be used
  // afterwards.
  engine::Ref<engine::GameObject> idleObject = &idle->GetGameObject();
  MyServerTime::_CurrentTime = At(2026, 12, 30, 12, 0, 0);
  // Long enough for a check that runs about once a second to notice the new window.
  RunSeconds(1.6);
  EXPECT_FALSE(idleObject) << "the end of the window closes the idle menu";
  EXPECT_EQ(League()._FreeEnterCount, config.Row(0)._League_FreeEnter);
  EXPECT_EQ(League()._FreeEnterStartTime, DateText::Format(At(2026, 12, 30, 12)));

  // A menu that is drawing stays: its battle is already paid for.
  MyServerTime::_CurrentTime = At(2026, 12, 30, 17, 59, 59);
  auto* drawing = Open<LeagueBattleMenuUI>(LeagueBattleMenuUI::kPath);
  ASSERT_TRUE(drawing);
  drawing->TouchSelectBtn();
  // Jumps from the window that began at 12:00 over those of 18:00 and 00:00 into the one of 06:00
  // the next day. The entries are filled to the normal number once, not once for each window
  // passed.
  MyServerTime::_CurrentTime = At(2026, 12, 31, 9, 0, 0);  // several windows later
  RunSeconds(1.2);
  EXPECT_TRUE(drawing->GetGameObject().ActiveSelf());
  EXPECT_EQ(League()._FreeEnterCount, config.Row(0)._League_FreeEnter) << "refilled once";
  EXPECT_EQ(League()._FreeEnterStartTime, DateText::Format(At(2026, 12, 31, 6)));
}

TEST_F(LeagueLobby, FreeEntryWindowsAreAlignedToMidnight) {
  TableCopy<Config_Db> config(*TableRegistry::_Config_DB);
  struct Case {
    int hours;
    LocalDateTime now, start;
  };
  // 05:59 belongs to the window from 00:00 and 06:00 already to the next. Five hours do not divide
  // a day: the windows begin at 0, 5, 10, 15 and 20, so 22:30 falls into the last one.
  for (const Case& c : {Case{6, At(2026, 12, 30, 5, 59), At(2026, 12, 30, 0)},
                        Case{6, At(2026, 12, 30, 6, 0), At(2026, 12, 30, 6)},
                        Case{5, At(2026, 12, 30, 22, 30), At(2026, 12, 30, 20)}}) {
    config.Row(0)._LeagueFreeEnter_Reset_Time = c.hours;
    MyServerTime::_CurrentTime = c.now;
    League()._FreeEnterCount = 0;
    ASSERT_TRUE(MyUtil::ResetLeagueFreeEnterStartTime());
    EXPECT_EQ(League()._FreeEnterStartTime, DateText::Format(c.start)) << DateText::Format(c.now);
    EXPECT_EQ(League()._FreeEnterCount, config.Row(0)._League_FreeEnter);
  }
  // A length of zero has no windows to count, so the function refuses, logs the field's name and
  // leaves the stored start as it was.
  config.Row(0)._LeagueFreeEnter_Reset_Time = 0;
  League()._FreeEnterStartTime = "kept";
  EXPECT_FALSE(MyUtil::ResetLeagueFreeEnterStartTime());
  EXPECT_EQ(League()._FreeEnterStartTime, "kept");
  EXPECT_TRUE(Logs().Contains("_LeagueFreeEnter_Reset_Time is 0"));
}

TEST_F(LeagueLobby, RestTimeTextsReadBack) {
  using std::chrono::seconds;
  // Covers zero, the last second before a day, exactly one day and several days, because the day
  // part of the text begins at 86400 seconds.
  for (const seconds rest : {seconds(0), seconds(59), seconds(3600 * 23 + 59 * 60 + 59), seconds(86400),
                             seconds(86400 * 3 + 3725)}) {
    const std::string text = LeagueTimerMgr::RestTimeText(rest);
    EXPECT_EQ(LeagueTimerMgr::ParseRestTime(text), rest) << text;
  }
  // 3725 seconds are one hour, two minutes and five seconds; a negative rest is shown as zero.
  EXPECT_EQ(LeagueTimerMgr::RestTimeText(seconds(86400 + 3725)), "1.01:02:05");
  EXPECT_EQ(LeagueTimerMgr::RestTimeText(seconds(-5)), "00:00:00");
  // Each part needs two digits and its normal range, so a full day must be written in the day part
  // and never as 24 hours. An empty day part or a second one is refused as well.
  for (const char* bad : {"", "1:2:3", "24:00:00", "aa:bb:cc", ".00:00:01", "00:60:00", "1.2.00:00:00"})
    EXPECT_FALSE(LeagueTimerMgr::ParseRestTime(bad)) << bad;
}

TEST_F(LeagueLobby, SeasonStartsOnTheMondayOfTheWeek) {
  League()._WinCount = 3;
  League()._LoseCount = 2;
  League()._MaxTitleCode = 4;
  League()._RunningWinCount = 6;
  // A win counts five and a loss one: 3 * 5 + 2 = 17.
  EXPECT_EQ(MyUtil::GetLeagueRankPoint(), 17);
  struct Case {
    LocalDateTime now;
    LocalDateTime monday;
  };
  // The week begins on Monday, so Sunday goes back six days and Monday stays on itself; the
  // following Monday opens the next season.
  for (const Case& c : {Case{kMonday + days(6), kMonday}, Case{kMonday, kMonday},
                        Case{kMonday + days(2), kMonday}, Case{kMonday + days(7), kMonday + days(7)}}) {
    MyServerTime::_CurrentTime = c.now;
    MyUtil::ResetMyLeagueData();
    EXPECT_EQ(League()._StartDate, DateText::FormatShortDate(c.monday)) << DateText::Format(c.now);
  }
  EXPECT_EQ(MyUtil::GetLeagueRankPoint(), 0);
  EXPECT_EQ(League()._Lv, 1);
  // A new season clears wins and losses but keeps the unlocked titles and the running win count.
  EXPECT_EQ(League()._MaxTitleCode, 4);
  EXPECT_EQ(League()._RunningWinCount, 6);
}

TEST_F(LeagueLobby, TheWeekDecidesLockSummaryAndNewSeason) {
  struct Case {
    const char* what;
    LocalDateTime today;
    int wins;
    bool locked, summary, newSeason, noRank;
  };
  const std::vector<Case> cases = {
      {"Wednesday", kMonday + days(2), 2, false, false, false, false},
      {"Thursday without points", kMonday + days(3), 0, false, false, false, true},
      {"Sunday with points", kMonday + days(6), 2, true, true, false, false},
      {"Sunday without points", kMonday + days(6), 0, true, false, false, false},
      // The podium is decided before the season turns.
      {"the Tuesday after", kMonday + days(8), 2, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MyServerTime::_CurrentTime = c.today;
    // Each case starts from the season of the same Monday, so only a date in the following week
    // can turn it.
    League()._StartDate = DateText::FormatShortDate(kMonday);
    League()._WinCount = c.wins;
    // Two wins and two losses make the 50.0% and the 2 * 5 + 2 = 12 points that the summary must
    // show.
    League()._LoseCount = c.wins > 0 ? 2 : 0;
    League()._Lv = 3;
    OpenScene();
    LeagueMgr& mgr = *LeagueMgr::Singleton;
    EXPECT_EQ(Shown(mgr._BattleBtnLock), c.locked);
    // The summary needs both the closing Sunday and a point; the lock depends on the day alone.
    EXPECT_EQ(MyUtil::GetMainUI()->GetComponentsInChildren<FinishLeagueUI>().size(), c.summary ? 1u : 0u);
    EXPECT_EQ(League()._StartDate, DateText::FormatShortDate(c.newSeason ? kMonday + days(7) : kMonday));
    EXPECT_EQ(League()._Lv, c.newSeason ? 1 : 3);
    EXPECT_EQ(Shown(mgr._NoRankUI), c.noRank);
    EXPECT_EQ(Shown(mgr._RankBtn), !c.noRank);
    // The shown range is the whole week, from the season's Monday to the Sunday six days later,
    // and it moves with a new season.
    const LocalDateTime start = c.newSeason ? kMonday + days(7) : kMonday;
    EXPECT_EQ(mgr._TimeLabel->Text(), SimpleScript::ConvertDateTimeToString(start, "krw") + " ~ " +
                                          SimpleScript::ConvertDateTimeToString(start + days(6), "krw"));
    if (c.summary) {
      FinishLeagueUI& summary = *MyUtil::GetMainUI()->GetComponentsInChildren<FinishLeagueUI>().front();
      EXPECT_EQ(summary._PercentLabel->Text(), "50.0%");
      EXPECT_EQ(summary._RankPointLabel->Text(), "12");
    }
  }
}

TEST_F(LeagueLobby, RankingRepliesReadOrAreRefusedWhole) {
  // A record is an id, a packed profile and a point, parted by "$"; records are joined with "@".
  const std::string a = "id-a$" + Packed("Ann", 12, "id-a") + "$12";
  const std::string b = "id-b$" + Packed("Bob", 0, "id-b") + "$0";
  struct Case {
    const char* what;
    std::string body;
    bool reads;
    std::size_t records;
  };
  const std::vector<Case> cases = {
      {"empty", "", true, 0},
      {"white space", " \r\n\t ", true, 0},
      {"two records", a + "@" + b, true, 2},
      {"more than asked", a + "@" + a + "@" + a + "@" + a + "@" + a + "@" + a, true, 4},
      {"garbled", "<html>502 Bad Gateway</html>", false, 0},
      {"a profile that is not packed", "id$bm90IHBhY2tlZA==$3", false, 0},
      {"a point that is not a number", "id-a$" + Packed("Ann", 1, "id-a") + "$12x", false, 0},
      {"a point past 32 bits", "id-a$" + Packed("Ann", 1, "id-a") + "$99999999999", false, 0},
      {"a good record, then a broken one", a + "@id-c", false, 0},
      {"separators only", "@@$$", false, 0},
  };
  for (const Case& c : cases) {
    // Four is the limit, so a reply with six records gives four. One unreadable record refuses the
    // whole reply, including the good ones before it, while an empty or blank reply is a valid
    // list of none.
    const auto records = LeagueRankReply::Parse(c.body, 4, true, "test");
    ASSERT_EQ(records.has_value(), c.reads) << c.what;
    if (records) {
      EXPECT_EQ(records->size(), c.records) << c.what;
    }
  }
  const auto two = LeagueRankReply::Parse(a + "@" + b, 4, true, "test");
  ASSERT_TRUE(two);
  EXPECT_EQ((*two)[0].uniqueId, "id-a");
  EXPECT_EQ((*two)[0].player->Nick, "Ann");
  EXPECT_EQ((*two)[0].rankPoint, 12);
  // Takes the point of the first record and falls back to 0 when the reply cannot be read.
  EXPECT_EQ(FinishLeagueUI::ConvertRankPoint(a + "@" + b), 12);
  EXPECT_EQ(FinishLeagueUI::ConvertRankPoint("garbage"), 0);
}

TEST_F(LeagueLobby, TheVisitPublishesThePointThenFillsThePodium) {
  League()._StartDate = DateText::FormatShortDate(kMonday);
  // The answer holds the player with 7 points and another profile with 0, which the podium must
  // leave out.
  server_.Reply(std::string(LeagueMgr::kGetRankPath), 200,
                "me-1$" + Packed("로빈", 7, "me-1") + "$7@x$" + Packed("Zed", 0, "x") + "$0");
  // No point: nothing is published.
  OpenScene();
  // The visit's requests run inside this routine, so its end is the moment when the request list
  // can be judged.
  ASSERT_TRUE(RunFramesUntil([] { return !LeagueMgr::Singleton->IsRoutineRunning("StartSequence"); }));
  for (const auto& request : server_.Requests()) EXPECT_NE(request.path, LeagueMgr::kSetRankPath);

  // One win and two losses give 5 + 2 = 7, the number expected in the published form and in the
  // packed profile.
  League()._WinCount = 1;
  League()._LoseCount = 2;
  OpenScene();
  ASSERT_TRUE(RunFramesUntil([] { return !LeagueMgr::Singleton->IsRoutineRunning("StartSequence"); }));
  const std::vector<engine::RecordedRequest> requests = server_.Requests();
  std::optional<engine::RecordedRequest> publish;
  // Keeps the last matching request.
  for (const auto& request : requests)
    if (request.path == LeagueMgr::kSetRankPath) publish = request;
  ASSERT_TRUE(publish);
  ASSERT_EQ(publish->form.size(), 5u);
  EXPECT_EQ(publish->form[0], (std::pair<std::string, std::string>{"uniqueID", "me-1"}));
  EXPECT_EQ(publish->form[1], (std::pair<std::string, std::string>{"rankPoint", "7"}));
  EXPECT_EQ(publish->form[2], (std::pair<std::string, std::string>{"nick", "로빈"}));
  EXPECT_EQ(publish->form[3].first, "countryCode");
  const auto profile = MyUtil::UnpackServerPlayer(publish->form[4].second, "test");
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->Nick, "로빈");
  EXPECT_EQ(profile->RankPoint, 7);
  // The ranking is asked for after the publishing, so the server can already count the new point.
  EXPECT_EQ(requests.back().path, LeagueMgr::kGetRankPath);

  // Only the profile with a point stands on the podium; touching the own figure says so.
  LeagueMgr& mgr = *LeagueMgr::Singleton;
  // Two records came in and one remains, so the remaining places keep their blank figure.
  ASSERT_EQ(mgr._LeagueRankList.size(), 1u);
  EXPECT_EQ(Text(*mgr._RankObj[0].Get(), "Nick"), "로빈");
  EXPECT_EQ(Text(*mgr._RankObj[0].Get(), "RankPoint"), "7");
  EXPECT_FALSE(mgr._RankObj[0]->GetTransform().Find("Blank")->GetGameObject().ActiveSelf());
  EXPECT_TRUE(mgr._RankObj[1]->GetTransform().Find("Blank")->GetGameObject().ActiveSelf());
  EXPECT_FALSE(mgr._RankObj[3]->GetTransform().Find("Loading")->GetGameObject().ActiveSelf());
  mgr.ShowAnotherPlayerUI(mgr._RankObj[2].Get());
  RunFrames(1);
  // Checked before the filled place is touched, as that one raises an alert of its own.
  EXPECT_EQ(Alerts(), std::vector<std::string>{}) << "an empty place opens nothing";
  mgr.ShowAnotherPlayerUI(mgr._RankObj[0].Get());
  RunFrames(1);
  EXPECT_EQ(Alerts(), std::vector<std::string>{MyUtil::GetLocalizeTextWithKey("Me_01")});
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

TEST_F(LeagueLobby, TitlesUnlockInTurnAndTheChoiceStaysAmongThem) {
  OpenScene();
  League()._Exp = 40;
  auto* info = Open<LeagueInfoUI>(LeagueInfoUI::kPath);
  ASSERT_TRUE(info);
  info->ShowTitleChangeUI();
  EXPECT_EQ(Text(*info, "AddTitleUI/UI/Cost"), "1,000");
  EXPECT_EQ(info->_TitleCountLabel->Text(), "(1/1)");
  EXPECT_EQ(Text(*info, "AddTitleUI/UI/Title"), MyUtil::GetLeagueTitle(0));
  engine::GameObject& next = info->GetTransform().Find("AddTitleUI/UI/>")->GetGameObject();
  engine::GameObject& previous = info->GetTransform().Find("AddTitleUI/UI/<")->GetGameObject();
  // With a single title there is nowhere to go, so stepping in both directions must leave the
  // index at 0.
  info->TouchChangeTitle(&next);
  info->TouchChangeTitle(&previous);
  info->TouchChangeTitle(&previous);
  EXPECT_EQ(info->_CurrentTitleIndex, 0) << "no title past the ends";

  info->TouchAddTitle();
  EXPECT_EQ(Record()._Coin, 4000);
  EXPECT_EQ(League()._MaxTitleCode, 1);
  EXPECT_EQ(UserDataStore::Load().record._MyLeagueData._MaxTitleCode, 1);
  EXPECT_EQ(Text(*info, "AddTitleUI/UI/Cost"), "2,000");
  // Unlocking adds a title but does not select it: the index stays on the first while the total
  // grows to two.
  EXPECT_EQ(info->_TitleCountLabel->Text(), "(1/2)");
  info->TouchChangeTitle(&next);
  // The second step meets the end of the list and must stay on the last title instead of wrapping
  // round.
  info->TouchChangeTitle(&next);
  EXPECT_EQ(info->_TitleCountLabel->Text(), "(2/2)");
  // Only this call writes the choice into the record; stepping through the titles moves the index
  // of the screen alone.
  info->SetLeagueTitle();
  EXPECT_EQ(League()._TitleCode, 1);
  EXPECT_FALSE(info->_AddTitleUI->ActiveSelf());
  EXPECT_EQ(info->_TitleLabel->Text(), MyUtil::GetLeagueTitle(1));

  // Past the last title with a text: refused, nothing paid.
  int titles = 0;
  // Counts titles by their localized texts, which are numbered from 01, while title codes begin at
  // 0. The last valid code is therefore one less than the count.
  while (MyUtil::CheckLocalizeText("LeagueTitle/LeagueTitle_" + engine::Format::Digits(titles + 1, 2)))
    ++titles;
  League()._MaxTitleCode = titles - 1;
  const auto coins = Record()._Coin;
  info->TouchAddTitle();
  RunFrames(1);
  EXPECT_EQ(League()._MaxTitleCode, titles - 1);
  // The refusal has to come before the payment, or the coins would be lost for a title without a
  // text.
  EXPECT_EQ(Record()._Coin, coins);
}

TEST_F(LeagueLobby, TheResetOfWinsAndLossesKeepsTheExperience) {
  OpenScene();
  League()._WinCount = 3;
  League()._LoseCount = 1;
  League()._Exp = 40;
  auto* info = Open<LeagueInfoUI>(LeagueInfoUI::kPath);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->_BattlePercent->Text(), "75.0%");
  // Three wins and one loss: 3 * 5 + 1 = 16 points, and three of four battles are 75%.
  EXPECT_EQ(info->_RankPointLabel->Text(), "16");
  EXPECT_EQ(info->_ExpDetailLabel->Text(), "(40/100)");
  EXPECT_EQ(info->_ExpPercentLabel->Text(), "40%");
  info->TouchResetWinCount();
  // The reset costs 10 of the 100 cash. It empties wins and losses, while 40 of 100 experience
  // stays and keeps the bar at 0.4.
  EXPECT_EQ(Record()._Cash, 90);
  EXPECT_EQ(info->_BattlePercent->Text(), "0%");
  EXPECT_EQ(info->_RankPointLabel->Text(), "0");
  EXPECT_FLOAT_EQ(info->_ExpProgressBar->Value(), 0.4f);
  EXPECT_EQ(UserDataStore::Load().record._MyLeagueData._WinCount, 0);
  // Too little cash: the record stays.
  League()._WinCount = 2;
  // One short of the price, so the reset must be refused before the counts are touched.
  Record()._Cash = 9;
  info->TouchResetWinCount();
  EXPECT_EQ(League()._WinCount, 2);
}

TEST_F(LeagueLobby, TheRewardTableNamesEachBand) {
  OpenScene();
  auto* table = Open<LeagueRewardInfoUI>(LeagueRewardInfoUI::kPath);
  ASSERT_TRUE(table);
  std::vector<std::string> ranks;
  // Joins the three labels of a row into one text, so a wrong rank or reward shows in a single
  // comparison.
  for (engine::Transform* slot : table->_Grid->GetTransform().Children()) {
    ranks.push_back(Text(slot->GetGameObject(), "Rank") + " " + Text(slot->GetGameObject(), "Cash") + " " +
                    Text(slot->GetGameObject(), "Coin"));
  }
  ASSERT_EQ(ranks.size(), static_cast<std::size_t>(FinishLeagueUI::GetRankDBCount()));
  // Bands named by one number, such as the first place or the open one from 501, use a single
  // argument; a band like 4 to 10 needs both ends.
  const auto text = [](const char* key, const char* a, const char* b = nullptr) {
    return b ? MyUtil::GetLocalizeTextWithKey(key, a, b) : MyUtil::GetLocalizeTextWithKey(key, a);
  };
  EXPECT_EQ(ranks.front(), text("Rank_01", "1") + " 500 100,000");
  EXPECT_EQ(ranks[3], text("Rank_02", "4", "10") + " 200 40,000");
  EXPECT_EQ(ranks.back(), text("Rank_03", "501") + " 20 5,000");
}

TEST_F(LeagueLobby, RankingPagesListPointsMarkThePlayerAndStayInRange) {
  OpenScene();
  // The scene's own ranking request is in before the page's are counted.
  ASSERT_TRUE(RunFramesUntil([] { return !LeagueMgr::Singleton->IsRoutineRunning("StartSequence"); }));
  League()._WinCount = 1;
  // Zed's profile says 99 but his record says 40, and Nil's says 3 against 0; the disagreement
  // shows which number the page uses.
  server_.Reply(std::string(LeagueMgr::kGetRankPath), 200,
                "x$" + Packed("Zed", 99, "x") + "$40@me-1$" + Packed("로빈", 1, "me-1") + "$5@y$" +
                    Packed("Nil", 3, "y") + "$0");
  // Only the ranking's own requests count: the record owner's checks come in at any time.
  const auto rankRequests = [this] {
    std::vector<engine::RecordedRequest> ranking;
    for (engine::RecordedRequest& request : server_.Requests())
      if (request.path == LeagueMgr::kGetRankPath) ranking.push_back(std::move(request));
    return ranking;
  };
  // The scene has asked for a ranking already, so later counts are measured from here.
  const std::size_t before = rankRequests().size();
  auto* ranking = Open<LeagueRankUI>(LeagueRankUI::kPath);
  ASSERT_TRUE(ranking);
  ASSERT_TRUE(RunFramesUntil([&] { return !Shown(ranking->_LoadingObj); }));
  EXPECT_EQ(ranking->_RankPointLabel->Text(), "5");
  EXPECT_EQ(ranking->_RankListLabel->Text(), "1~10");
  const std::vector<engine::RecordedRequest> requests = rankRequests();
  ASSERT_EQ(requests.size(), before + 1);
  // The page asks for ten records from index 0, which matches the label "1~10".
  EXPECT_EQ(requests.back().form[1], (std::pair<std::string, std::string>{"startIndex", "0"}));
  EXPECT_EQ(requests.back().form[2], (std::pair<std::string, std::string>{"getRankCount", "10"}));
  std::vector<std::string> rows;
  for (engine::Transform* slot : ranking->_List->GetTransform().Children()) {
    engine::GameObject& s = slot->GetGameObject();
    rows.push_back(Text(s, "Rank") + Text(s, "Nick") + " " + Text(s, "RankPoint") +
                   (s.GetTransform().Find("You")->GetGameObject().ActiveSelf() ? " you" : ""));
  }
  // The page's own point (field 2) counts, not the profile's; a zero is not listed.
  EXPECT_EQ(rows, (std::vector<std::string>{"1.Zed 40", "2.로빈 5 you"}));

  engine::GameObject& previous = ranking->GetTransform().Find("UI/Minus")->GetGameObject();
  engine::GameObject& next = ranking->GetTransform().Find("UI/Plus")->GetGameObject();
  ranking->TouchChangeIndex(&previous);
  EXPECT_EQ(ranking->_Index, 0);
  // At the first page the step back must neither move the index nor send a request.
  EXPECT_EQ(rankRequests().size(), before + 1) << "no fetch before the first page";
  // A reply that does not read keeps the loading mark, and the page buttons wait.
  server_.Reply(std::string(LeagueMgr::kGetRankPath), 200, "x$garbage$1");
  // The unreadable answer is in place before the button is touched, because the touch sends the
  // request at once or soon after.
  ranking->TouchChangeIndex(&next);
  EXPECT_EQ(ranking->_RankListLabel->Text(), "11~20");
  ASSERT_TRUE(RunFramesUntil([&] { return rankRequests().size() == before + 2; }));
  // The request reaching the server is not yet the reply being handled; a few frames more give the
  // page time to read and refuse it.
  RunFrames(5);
  EXPECT_TRUE(Shown(ranking->_LoadingObj));
  EXPECT_EQ(ranking->_List->GetTransform().Children().size(), 0u);
  // The loading mark is still up, so this touch is ignored and the index stays at 1.
  ranking->TouchChangeIndex(&next);
  EXPECT_EQ(ranking->_Index, 1);
  ranking->_Index = LeagueRankUI::kLastPage;
  // Takes the loading mark away, so that only the range check can stop the next touch.
  ranking->_LoadingObj->SetActive(false);
  ranking->TouchChangeIndex(&next);
  EXPECT_EQ(ranking->_Index, LeagueRankUI::kLastPage);
  EXPECT_EQ(rankRequests().size(), before + 2) << "no fetch past the last page";
}

}  // namespace
}  // namespace qv
