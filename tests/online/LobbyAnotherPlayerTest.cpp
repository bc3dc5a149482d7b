/*
 * Drives the town of other players, its name buttons, the league podium and the profile screen
 * through whole scene loads instead of isolated calls. Profiles reach the game as packed text,
 * posted to an in-process game server, served as a canned reply or passed straight to the chooser,
 * and are then checked as scene objects, labels and icons. A visit has to be followed by a wait
 * for its fetch and publish routines before anything in the town is counted. Flags such as the
 * first-visit mark and the name toggle are static and outlive a scene load, so several tests visit
 * more than once to see what carries over.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameStartup.h"
#include "battle/Player.h"
#include "core/AlertUI.h"
#include "core/DateText.h"
#include "core/MyServerTime.h"
#include "core/MyUtil.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/log/LogCapture.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/HttpTestServer.h"
#include "engine/testing/ScopedSetting.h"
#include "engine/ui/Label.h"
#include "items/ItemData.h"
#include "items/ItemIcon.h"
#include "online/AnotherPlayerUI.h"
#include "online/CheckUserBtnScript.h"
#include "online/LeagueMgr.h"
#include "online/LobbyAnotherPlayerMgr.h"
#include "online/LobbyCharAutoMove.h"
#include "online/LobbyMainUI.h"
#include "online/ServerEquipItemData.h"
#include "online/ServerPlayer.h"
#include "online/TouchAnotherChar.h"
#include "server/testing/LocalGameServer.h"
#include "shops/CharPassiveUI.h"
#include "stages/AutoTalk.h"
#include "tests/online/ShownAlerts.h"

namespace qv {
namespace {

using Mgr = LobbyAnotherPlayerMgr;

// Builds a minimal profile that varies in name, id and attack. The tests use attack as the lever
// for a profile's power: 100000 keeps it clear of the filter that may drop weak players, while 300
// or 3000 sets up a chosen ratio.
ServerPlayer Profile(const std::string& nick, const std::string& id, std::int32_t attack = 100) {
  ServerPlayer player;
  player.Nick = nick;
  player.Lv = 3;
  player.SkinCode = "Char_01_0";
  player.Passive._ATK = attack;
  player._UniqueID = id;
  player._PlayTime = "10";
  return player;
}

// One entry of a lobby reply: the id, a "$", then the packed profile. Tests join several entries
// with "@", so two players read as "h-1$...@s-1$...".
std::string Record(const ServerPlayer& player) {
  return player._UniqueID + "$" + MyUtil::PackServerPlayer(player);
}

// The game's start-up over the shipped data and the town against a game server of its own.
class LobbyAnotherPlayer : public engine::EngineTest {
 protected:
  // The time zone is fixed before the engine starts, so dates built from civil time don't depend
  // on the machine. Content must load before the persistent objects are made. A failed assertion
  // here makes the framework skip the test body, so a missing QV_DATA_DIR is reported once, at its
  // cause.
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    EngineTest::SetUp();
    const char* dataDir = std::getenv("QV_DATA_DIR");
    ASSERT_NE(dataDir, nullptr);
    ASSERT_TRUE(GameStartup::LoadContent(dataDir));
    GameStartup::Register();
    GameStartup::MakePersistentObjects();
  }
  // Loads the town and runs its first frames; the record carries the name (from the start of
  // the visit on, once a record exists).
  void Visit(const std::string& nick = "Robin") {
    // A publish happens during the visit and reads the name then, so an existing record is renamed
    // before the scene loads. On the very first visit there is no record yet, and the assignment
    // after the load covers that case.
    if (UserMgr* owner = UserMgr::Singleton.Get()) owner->_QVUserData._Nick = nick;
    LoadSceneNow("LobbyScene");
    RunFrames(2);
    ASSERT_TRUE(UserMgr::Singleton);
    UserMgr::Singleton->_QVUserData._Nick = nick;
  }
  std::vector<std::string> Errors() { return Logs().Texts(engine::LogLevel::Error); }
  // The town's fetch is over (and a publish with it).
  void Settle() {
    // Waits on both routines, because a visit that publishes may still be sending when its fetch
    // is done. The two extra frames let objects made at the end of the fetch start up before a
    // test looks at them.
    Mgr* mgr = Manager();
    ASSERT_NE(mgr, nullptr);
    ASSERT_TRUE(RunFramesUntil([mgr] {
      return !mgr->IsRoutineRunning("GetPlayerData") && !mgr->IsRoutineRunning("SetPlayerData");
    }));
    RunFrames(2);
  }
  // Looked up afresh on each call, since every visit loads the scene again and a pointer kept from
  // the previous one would dangle.
  static Mgr* Manager() {
    engine::GameObject* object = engine::GameObject::Find(std::string(Mgr::kObjectName));
    return object ? object->GetComponent<Mgr>() : nullptr;
  }
  static std::string MyId() { return UserMgr::Singleton->_QVUserData._UniqueId; }
  // Keeps the order of the lobby's list and skips references whose object is gone. Tests rely on
  // that order: a button made later in the same visit is found at index 1, after the fetched one.
  static std::vector<TouchAnotherChar*> Names() {
    std::vector<TouchAnotherChar*> names;
    for (const auto& ref : LobbyMainUI::Singleton->_TouchAnotherCharList)
      if (engine::GameObject* object = ref.Get())
        if (auto* name = object->GetComponent<TouchAnotherChar>()) names.push_back(name);
    return names;
  }
  // Counts only direct children that carry a Player, so helper objects under the manager don't
  // distort the number.
  static int Figures() {
    int count = 0;
    for (engine::Transform* child : Manager()->GetTransform().Children())
      count += child->GetGameObject().GetComponent<Player>() != nullptr ? 1 : 0;
    return count;
  }
  static std::vector<std::string> Alerts() { return ShownAlertTexts(); }
};

// Against the real local server: what it holds is what players published.
class LobbyAgainstServer : public LobbyAnotherPlayer {
 protected:
  // Puts another player on the server through the same path the game posts to, so the record
  // passes through the server's own handling. It has to run before the visit that is meant to
  // fetch it.
  void Publish(const ServerPlayer& player) {
    ASSERT_EQ(server_
                  .Post(std::string(Mgr::kSetPath), {{"countryCode", MyUtil::GetCountryCode()},
                                                     {"nick", player.Nick},
                                                     {"playTime", player._PlayTime},
                                                     {"uniqueID", player._UniqueID},
                                                     {"uniquePoint", "100"},
                                                     {"playerData", MyUtil::PackServerPlayer(player)},
                                                     {"ver", "1.0.0"},
                                                     {"cash", "0"}})
                  .body,
              "OK");
  }
  // The own profile as the server holds it, if it does.
  std::shared_ptr<ServerPlayer> Stored(const std::string& id) {
    // Searches only the 100 strongest entries of the current country. Null therefore means "not
    // among those", which equals "not stored" for the handful of profiles these tests publish.
    for (const auto& entry : server_.Store().StrongestLobbyPlayers(MyUtil::GetCountryCode(), 100))
      if (entry.uniqueId == id) return MyUtil::UnpackServerPlayer(entry.playerData, "test");
    return nullptr;
  }

  void SetUp() override {
    LobbyAnotherPlayer::SetUp();
    // The server is a member and already exists here, so its address is known. The override must
    // be in place before the first visit, which sends its requests to whatever address is set.
    url_.emplace(engine::Settings::kGameServerUrl, server_.BaseUrl());
  }
  void TearDown() override {
    // Drops the override while the engine fixture is still up, ahead of the base teardown.
    url_.reset();
    LobbyAnotherPlayer::TearDown();
  }

  // Declared before the override so that it is destroyed after it; the setting never points at a
  // server that has already gone.
  server::LocalGameServer server_;
  std::optional<engine::ScopedSetting> url_;
};

// Three visits in a row: the first leaves the server without the player's profile, the second
// stores it, and the third gets it back in the reply and must not place the player's own double.
TEST_F(LobbyAgainstServer, TheFirstVisitOfARunOnlyFetchesAndEachLaterOnePublishes) {
  Visit();
  Settle();
  EXPECT_TRUE(Mgr::_Check);
  EXPECT_EQ(Stored(MyId()), nullptr);
  Visit();
  Settle();
  const std::shared_ptr<ServerPlayer> mine = Stored(MyId());
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->Nick, "Robin");
  EXPECT_EQ(mine->SkinCode, MyUtil::GetCurrentCharData()->GetCharCode());
  // The reply that holds only the player's own profile shows nobody.
  Visit();
  Settle();
  EXPECT_EQ(Figures(), 0);
  EXPECT_TRUE(Names().empty());
}

TEST_F(LobbyAgainstServer, OnlyANickWithLowerCaseAdminStaysOutOfTheTown) {
  struct Case {
    const char* nick;
    bool published;
  };
  // Uses up the fetch-only first visit. Without it the first name in the table would stay
  // unpublished whatever it was, and the case would prove nothing.
  Visit();
  Settle();
  for (const Case& c :
       {Case{"xadminx", false}, Case{"admin", false}, Case{"Admin", true}, Case{"ADMIN7", true}}) {
    // A fresh id for each name keeps a profile stored by one case from answering for the next.
    // "xadminx" shows that the match works inside a word, "Admin" that it is case-sensitive.
    UserMgr::Singleton->_QVUserData._UniqueId = std::string("id-") + c.nick;
    Visit(c.nick);
    Settle();
    EXPECT_EQ(Stored(MyId()) != nullptr, c.published) << c.nick;
  }
}

TEST_F(LobbyAgainstServer, AnotherPlayerWandersWithTheirCommentAndAHiddenNameButton) {
  ServerPlayer hana = Profile("Hana", "hana-1", 100000);
  hana._LobbyComment = "Hello town";
  // The worn weapon is what makes the figure's weapon flag true further down; a profile with no
  // equipment leaves it false.
  auto sword = std::make_shared<ServerEquipItemData>();
  sword->ItemCode = "Weapon_000001";
  hana.EquipItemData.push_back(sword);
  Publish(hana);
  Visit();
  Settle();
  ASSERT_EQ(Figures(), 1);
  engine::GameObject* figure = nullptr;
  for (engine::Transform* child : Manager()->GetTransform().Children())
    if (child->GetGameObject().GetComponent<Player>()) figure = &child->GetGameObject();
  ASSERT_NE(figure, nullptr);
  const Player& unit = *figure->GetComponent<Player>();
  EXPECT_TRUE(unit._AtkStop);
  EXPECT_TRUE(unit._EquipWeapon);
  EXPECT_EQ(figure->GetComponent<AutoTalk>()->NextLine(), "Hello town");
  const auto* walk = figure->GetComponent<LobbyCharAutoMove>();
  ASSERT_NE(walk, nullptr);
  EXPECT_EQ(walk->_MoveTime, Mgr::kMoveTime);
  // The walker gets as many waypoints as the manager holds, and the list must not be empty, or
  // equal sizes would also pass with nowhere to walk.
  EXPECT_EQ(walk->_PosList.size(), Manager()->_PosList.size());
  EXPECT_FALSE(walk->_PosList.empty());

  const std::vector<TouchAnotherChar*> names = Names();
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0]->_Nick->Text(), "Hana");
  EXPECT_FALSE(names[0]->_Btn->ActiveSelf());
}

TEST_F(LobbyAgainstServer, TheToggleShowsEveryNameButtonForTheRestOfTheRun) {
  Publish(Profile("Hana", "hana-1", 100000));
  Visit();
  Settle();
  auto* toggle = engine::GameObject::Find("UI Root/CheckUserBtn")->GetComponent<CheckUserBtnScript>();
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->_Effect->ActiveSelf());
  ASSERT_EQ(Names().size(), 1u);
  EXPECT_FALSE(Names()[0]->_Btn->ActiveSelf());

  toggle->TouchBtn();
  RunFrames(1);
  // The choice sits in a static flag, not in the scene, which is why it survives the reload below.
  EXPECT_TRUE(UserMgr::_CheckLobbyUser);
  EXPECT_EQ(Alerts(), std::vector<std::string>{MyUtil::GetLocalizeTextWithKey("Check_User_Btn_01")});
  EXPECT_FALSE(toggle->_Effect->ActiveSelf());
  EXPECT_TRUE(Names()[0]->_Btn->ActiveSelf());
  // A name button made later in the visit shows at once.
  ASSERT_NE(Manager()->MakeAnotherChar(Profile("Late", "late-1").Clone()), nullptr);
  RunFrames(1);
  ASSERT_EQ(Names().size(), 2u);
  EXPECT_TRUE(Names()[1]->_Btn->ActiveSelf());

  // The next visit keeps the names shown and its hint hidden.
  Visit();
  Settle();
  // The old button went with the previous scene, so the pointer has to be fetched again before
  // use. Only one name is expected now: "Late" was made by hand and never published, so the new
  // fetch doesn't bring it back.
  toggle = engine::GameObject::Find("UI Root/CheckUserBtn")->GetComponent<CheckUserBtnScript>();
  EXPECT_FALSE(toggle->_Effect->ActiveSelf());
  ASSERT_EQ(Names().size(), 1u);
  EXPECT_TRUE(Names()[0]->_Btn->ActiveSelf());
  toggle->TouchBtn();
  EXPECT_FALSE(UserMgr::_CheckLobbyUser);
  EXPECT_TRUE(toggle->_Effect->ActiveSelf());
  EXPECT_FALSE(Names()[0]->_Btn->ActiveSelf());

  // Touching a name opens that player's profile.
  Names()[0]->TouchBtn();
  engine::GameObject* screen = engine::GameObject::Find("UI Root/MainUI/AnotherPlayerUI(Clone)");
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->GetComponent<AnotherPlayerUI>()->_NickLabel->Text(), "Hana");
}

TEST_F(LobbyAgainstServer, ThePodiumOpensTheProfileOfThePlayerOnThatPlace) {
  // Brings the user record into being; the league data set below lives in it.
  Visit();
  ServerPlayer zed = Profile("Zed", "zed-1");
  zed._LobbyComment = "On top";
  zed.RankPoint = 12;
  ASSERT_EQ(server_
                .Post(std::string(LeagueMgr::kSetRankPath), {{"uniqueID", "zed-1"},
                                                             {"rankPoint", "12"},
                                                             {"nick", "Zed"},
                                                             {"countryCode", MyUtil::GetCountryCode()},
                                                             {"playerData", MyUtil::PackServerPlayer(zed)}})
                .body,
            "OK");
  // A Wednesday of a season in which the player has fought.
  MyServerTime::_CurrentTime = DateText::FromCivil(2026, 12, 30, 12, 0, 0);
  // The season starts on Monday the 28th and the clock stands at Wednesday the 30th, two days in.
  // A level and one win mark the player as having taken part.
  MyLeagueData& league = UserMgr::Singleton->_QVUserData._MyLeagueData;
  league._StartDate = DateText::FormatShortDate(DateText::FromCivil(2026, 12, 28, 12, 0, 0));
  league._Lv = 1;
  league._WinCount = 1;
  LoadSceneNow(std::string(LeagueMgr::kSceneName));
  // A filled ranking alone is not enough: the opening sequence must also have ended before the
  // podium is touched.
  ASSERT_TRUE(RunFramesUntil([] {
    return LeagueMgr::Singleton && !LeagueMgr::Singleton->_LeagueRankList.empty() &&
           !LeagueMgr::Singleton->IsRoutineRunning("StartSequence");
  }));
  LeagueMgr& mgr = *LeagueMgr::Singleton;
  // Finds Zed by name instead of assuming first place. The ranking and the podium objects share
  // their index, so the place found here also picks the object to touch.
  std::size_t place = 0;
  while (place < mgr._LeagueRankList.size() && mgr._LeagueRankList[place]->Nick != "Zed") ++place;
  ASSERT_LT(place, mgr._LeagueRankList.size());
  mgr.ShowAnotherPlayerUI(mgr._RankObj[place].Get());
  RunFrames(1);
  const AnotherPlayerUI* opened = mgr._MainUI->GetComponentInChildren<AnotherPlayerUI>();
  ASSERT_NE(opened, nullptr);
  const AnotherPlayerUI& screen = *opened;
  EXPECT_EQ(screen._NickLabel->Text(), "Zed");
  EXPECT_EQ(screen._LobbyCommentLabel->Text(), "On top");
  // The clock is static, so the pinned date is cleared for the tests that follow.
  MyServerTime::_CurrentTime = {};
}

TEST_F(LobbyAnotherPlayer, OnTheFilteredPathHalfThePlayersPowerTakesTheCoinToss) {
  Visit();
  const ServerPlayer half = Profile("Half", "h-1", 300);
  const float point = MyUtil::GetUniquePointWithServerPlayer(half);
  // The threshold is derived from this value; at zero, doubling it would no longer put the profile
  // at half the player's power.
  ASSERT_GT(point, 0.0f);
  const std::string body = Record(half) + "@" + Record(Profile("Strong", "s-1", 3000));
  int halves = 0;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    // Seeding before each draw makes the 40 tosses repeatable. A fair coin keeps "Half" about 20
    // times, and the bounds of 6 to 34 fail only if it is nearly always kept or nearly always
    // dropped. "Strong", with ten times the attack, must survive every seed.
    LobbyCharAutoMove::TownRandom().Seed(seed);
    const auto chosen = Mgr::ChoosePlayers(body, true, 2.0f * point, "me");
    bool strong = false;
    for (const auto& player : chosen) {
      halves += player->Nick == "Half" ? 1 : 0;
      strong = strong || player->Nick == "Strong";
    }
    EXPECT_TRUE(strong) << seed;
    // The other path keeps everybody.
    EXPECT_EQ(Mgr::ChoosePlayers(body, false, 2.0f * point, "me").size(), 2u);
  }
  EXPECT_GT(halves, 5);
  EXPECT_LT(halves, 35);
}

TEST_F(LobbyAnotherPlayer, AReplyThatDoesNotReadPlacesOnlyTheProfilesThatDo) {
  engine::HttpTestServer canned;
  engine::ScopedSetting url(engine::Settings::kGameServerUrl, canned.BaseUrl());
  const std::string good = Record(Profile("Hana", "hana-1", 100000));
  // Splits at "@" into seven pieces: unreadable data, no separator, two ids without data, an empty
  // piece, the good record and one cut off after 20 characters. Only Hana may appear, and the bad
  // pieces must not log errors.
  const std::string reply = "a$bm90IHBhY2tlZA==@no separator@b$@c$@@" + good + "@d$" +
                            MyUtil::PackServerPlayer(Profile("Ghost", "g-1", 100000)).substr(0, 20) + "\n";
  // Both fetch paths give the same reply, so the result doesn't depend on which one the visit
  // uses.
  for (const auto& path : {Mgr::kGetPath, Mgr::kGetUniquePointPath})
    canned.Reply(std::string(path), 200, reply);
  Visit();
  Settle();
  ASSERT_EQ(Names().size(), 1u);
  EXPECT_EQ(Names()[0]->_PlayerData->Nick, "Hana");
  EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());

  // A figure the game does not have, and a flood of records: bounded, nobody unknown placed.
  ServerPlayer stranger = Profile("Stranger", "x-1", 100000);
  stranger.SkinCode = "../../Nope";
  EXPECT_EQ(Manager()->MakeAnotherChar(stranger.Clone()), nullptr);
  // 200 well-formed records with distinct ids, on the unfiltered path so that no toss thins them
  // out. The cap alone brings the result down to kCount.
  std::string flood;
  for (int i = 0; i < 200; ++i)
    flood += (i ? "@" : "") + Record(Profile("P" + std::to_string(i), std::to_string(i)));
  EXPECT_EQ(Mgr::ChoosePlayers(flood, false, 0.0f, "me").size(), static_cast<std::size_t>(Mgr::kCount));

  // A failed transfer leaves the town without other players.
  canned.Stop();
  Visit();
  // Also shows that a failed request ends the fetch routine; if it kept running, this wait would
  // fail.
  Settle();
  EXPECT_TRUE(Names().empty());
}

// The profile screen as the name buttons and the league podium open it.
class ProfileScreen : public LobbyAnotherPlayer {
 protected:
  // Needs a visit first, because the screen is placed under the main UI of the town. The profile
  // is set before the frame runs, so the reference returned is to a screen already filled. It
  // stays valid until the screen is destroyed or closed.
  AnotherPlayerUI& Open(const ServerPlayer& player) {
    engine::GameObject* made = engine::Instantiate(std::string(AnotherPlayerUI::kPath), MyUtil::GetMainUI());
    auto* screen = made->GetComponent<AnotherPlayerUI>();
    screen->SetServerPlayer(player);
    RunFrames(1);
    return *screen;
  }
  static std::vector<ItemIcon*> Icons(AnotherPlayerUI& screen) {
    std::vector<ItemIcon*> icons;
    for (const auto& slot : screen._EquipItemPos)
      for (ItemIcon* icon : slot->GetComponentsInChildren<ItemIcon>()) icons.push_back(icon);
    return icons;
  }
};

TEST_F(ProfileScreen, ShowsTheCommentOrAFadedNoCommentAndThePlayTime) {
  Visit();
  // A null commentShown stands for the localized no-comment text, and a null playTimeShown for a
  // label left as the template has it.
  struct Case {
    const char* comment;
    const char* playTime;
    const char* commentShown;
    float alpha;
    const char* playTimeShown;
  };
  const std::string hour = MyUtil::GetLocalizeTextWithKey("Hour_01");
  const std::string minute = MyUtil::GetLocalizeTextWithKey("Min_01");
  const std::string none = MyUtil::GetLocalizeTextWithKey(AnotherPlayerUI::kNoCommentKey);
  // Play time is text in minutes: "125" is 2 hours and 5 minutes, and "59" still shows its 0
  // hours. Empty, fractional and negative values leave the label untouched.
  for (const Case& c : {Case{"Hi all", "125", "Hi all", 1.0f, "2 5"}, Case{"", "59", nullptr, 0.3f, "0 59"},
                        Case{"", "", nullptr, 0.3f, nullptr}, Case{"Yo", "12.5", "Yo", 1.0f, nullptr},
                        Case{"Yo", "-1", "Yo", 1.0f, nullptr}}) {
    ServerPlayer player = Profile("Hana", "hana-1");
    player.Lv = 12;
    player._LobbyComment = c.comment;
    player._PlayTime = c.playTime;
    AnotherPlayerUI& screen = Open(player);
    EXPECT_EQ(screen._LvLabel->Text(), "Lv.12");
    EXPECT_EQ(screen._NickLabel->Text(), "Hana");
    EXPECT_EQ(screen._LobbyCommentLabel->Text(), c.commentShown ? c.commentShown : none) << c.playTime;
    EXPECT_FLOAT_EQ(screen._LobbyCommentLabel->Alpha(), c.alpha) << c.playTime;
    std::string time = "-";  // the template's text
    if (c.playTimeShown) {
      // "2 5" is cut at the space and joined with the localized units, giving 2, hour unit, space,
      // 5, minute unit.
      const std::string shown = c.playTimeShown;
      const std::size_t space = shown.find(' ');
      time = shown.substr(0, space) + hour + " " + shown.substr(space + 1) + minute;
    }
    EXPECT_EQ(screen._PlayTimeLabel->Text(), time) << c.playTime;
    // Each case removes its screen and runs a frame for the removal to take effect, so screens
    // don't pile up under the main UI.
    engine::Destroy(&screen.GetGameObject());
    RunFrames(1);
  }
}

TEST_F(ProfileScreen, ShowsTheWornPiecesWithEnchantAndTheCrystalsTheyHold) {
  Visit();
  // Nothing worn: no icons and no weapon on the model.
  AnotherPlayerUI& bare = Open(Profile("Hana", "hana-1"));
  EXPECT_TRUE(Icons(bare).empty());
  ASSERT_EQ(bare._CharPos->GetTransform().ChildCount(), 1);
  const Player* model = bare._CharPos->GetTransform().GetChild(0)->GetGameObject().GetComponent<Player>();
  ASSERT_NE(model, nullptr);
  EXPECT_FALSE(model->_EquipWeapon);
  // The model is mirrored horizontally by a negative x scale.
  EXPECT_EQ(model->GetTransform().LocalScale().x, -1.0f);
  EXPECT_NE(bare._PassivePos->GetComponentInChildren<CharPassiveUI>(), nullptr);
  engine::Destroy(&bare.GetGameObject());
  RunFrames(1);

  // A piece with two crystal slots and one crystal; a piece the game does not know is left out.
  ServerPlayer player = Profile("Hana", "hana-1");
  auto sword = std::make_shared<ServerEquipItemData>();
  sword->ItemCode = "Weapon_000015";
  sword->EnchantCount = 4;
  sword->CrystalList = {"Crystal_010100"};
  auto unknown = std::make_shared<ServerEquipItemData>();
  unknown->ItemCode = "Shield_999999";
  // Three entries, but one icon: the unknown code and the entry with no code set are both passed
  // over without an error being logged.
  player.EquipItemData = {sword, unknown, std::make_shared<ServerEquipItemData>()};
  AnotherPlayerUI& screen = Open(player);
  const std::vector<ItemIcon*> icons = Icons(screen);
  ASSERT_EQ(icons.size(), 1u);
  const ItemData& shown = *icons[0]->_ItemData;
  EXPECT_EQ(shown._ItemCode, "Weapon_000015");
  EXPECT_EQ(shown._EnchantCount, 4);
  // The list is as long as the piece has slots, not as the crystals sent: the one crystal fills
  // index 0 and index 1 stays as an entry with an empty code.
  ASSERT_EQ(shown._AdditivePassive.size(), 2u);
  EXPECT_EQ(shown._AdditivePassive[0]._ItemCode, "Crystal_010100");
  EXPECT_EQ(shown._AdditivePassive[1]._ItemCode, "");
  // The icon hangs two levels below its slot, so the slot is the parent of its parent.
  EXPECT_EQ(icons[0]->GetGameObject().GetTransform().Parent()->Parent(),
            &screen._EquipItemPos[0]->GetTransform());
  auto* name =
      screen._EquipItemPos[0]->GetTransform().Find("Name")->GetGameObject().GetComponent<engine::Label>();
  EXPECT_EQ(name->Text(), MyUtil::GetItemName(shown));
  const Player* armed = screen._CharPos->GetTransform().GetChild(0)->GetGameObject().GetComponent<Player>();
  EXPECT_TRUE(armed->_EquipWeapon);
  EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
  screen.TouchClose();
  RunFrames(1);
  EXPECT_EQ(engine::GameObject::Find("UI Root/MainUI/AnotherPlayerUI(Clone)"), nullptr);
}

}  // namespace
}  // namespace qv
