/*
 * Runs the lobby with a second player already published on the test server and checks how that
 * player appears in town. The seeded record is posted before the game starts, then the first test
 * toggles the names, opens the profile and makes a round trip through the league, polling the
 * server to see when the local player is published. The second test seeds the same record and
 * hands the steps to a script.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/MyUtil.h"
#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "online/ServerEquipItemData.h"
#include "online/ServerPlayer.h"
#include "tests/game/GameFixture.h"

namespace {

class LobbyPlayersRunTest : public gametest::GameTest {
 protected:
  static std::string SceneName() { return engine::SceneManager::GetActiveScene().Name(); }

  // Another player of the country has published a strong hero before this player starts.
  void SeedAnotherPlayer() {
    // Nick, play time and id stand both in this record and in the form fields posted below, so
    // change them together. The test's expected texts "Hana", "Lv.7" and "2h 5m" depend on them
    // too.
    qv::ServerPlayer hana;
    hana.Nick = "Hana";
    hana.Lv = 7;
    hana.SkinCode = "Char_01_0";
    hana.Passive._ATK = 5000;
    hana.Passive._MaxHP = 90000;
    auto sword = std::make_shared<qv::ServerEquipItemData>();
    sword->ItemCode = "Weapon_000001";
    sword->EnchantCount = 3;
    hana.EquipItemData.push_back(sword);
    hana._UniqueID = "hana-device";
    hana._PlayTime = "125";
    // ASSERT_EQ returns from the enclosing function on failure, so this helper has to stay void.
    ASSERT_EQ(Server()
                  .Post("/QV/Set_LobbyPlayer_01.php", {{"countryCode", "usd"},
                                                       {"nick", "Hana"},
                                                       {"playTime", "125"},
                                                       {"uniqueID", "hana-device"},
                                                       {"uniquePoint", "9000"},
                                                       {"playerData", qv::MyUtil::PackServerPlayer(hana)},
                                                       {"ver", "1.0.0"},
                                                       {"cash", "0"}})
                  .body,
              "OK");
  }
  bool Published(const std::string& id) {
    const std::string body =
        Server()
            .Post("/QV/Get_LobbyPlayer_UniquePoint_01.php", {{"countryCode", "usd"}, {"count", "10"}})
            .body;
    // The "$" must follow the id directly, so an id that is only the beginning of a longer one
    // does not match.
    return body.find(id + "$") != std::string::npos;
  }
};

TEST_F(LobbyPlayersRunTest, AnotherPlayerWalksTheTownAndShowsTheirProfile) {
  SeedAnotherPlayer();
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(ReachLobbyAsNewPlayer("Robin"));
  // Kept as a copy, since the id is compared again after two scene changes.
  const std::string me = qv::UserMgr::Singleton->_QVUserData._UniqueId;
  // Names are hidden after the start: the town shows the hint, not the name.
  ASSERT_TRUE(WaitUntil([] { return engine::GameObject::Find("TouchAnotherChar(Clone)") != nullptr; }));
  Wait(0.5);
  EXPECT_TRUE(OnScreen("Other players' names are hidden")) << Screen();
  // The character object was found above, so a missing "Hana" here means a hidden name, not an
  // absent player.
  EXPECT_FALSE(Pressable("Hana"));

  ASSERT_TRUE(Press("Players"));
  EXPECT_TRUE(OnScreen("Touch a name to see that player's profile.")) << Screen();
  EXPECT_FALSE(OnScreen("Other players' names are hidden")) << Screen();
  ASSERT_TRUE(Press("Hana"));
  Wait(0.5);
  EXPECT_TRUE(OnScreen("Player profile")) << Screen();
  EXPECT_TRUE(OnScreen("Lv.7")) << Screen();
  // The seeded play time of 125 reads as minutes: 2 x 60 + 5.
  EXPECT_TRUE(OnScreen("2h 5m")) << Screen();
  EXPECT_TRUE(OnScreen("No Comment")) << Screen();
  ASSERT_TRUE(Press("UI Root/MainUI/AnotherPlayerUI(Clone)/UI/CloseBtn"));
  Wait(0.5);
  EXPECT_FALSE(OnScreen("Player profile")) << Screen();
  // The first visit of the run published nothing.
  EXPECT_FALSE(Published(me));

  // Through the league and back: the second visit publishes, and the names stay shown.
  ASSERT_TRUE(Press("Portal"));
  ASSERT_TRUE(Press("League"));
  ASSERT_TRUE(WaitUntil([] { return SceneName() == "LeagueScene"; }));
  Wait(1);
  ASSERT_TRUE(Press("To town"));
  ASSERT_TRUE(WaitUntil([] { return SceneName() == "LobbyScene"; }));
  ASSERT_TRUE(WaitUntil([&] { return Published(me); }));
  ASSERT_TRUE(WaitUntil([this] { return Pressable("Hana"); })) << Screen();
  // Names were switched on before the league trip, so this press switches them off again.
  ASSERT_TRUE(Press("Players"));
  EXPECT_FALSE(Pressable("Hana"));
  Wait(1);
  const std::vector<std::string> errors = ErrorLines();
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

TEST_F(LobbyPlayersRunTest, TheScriptTwinPlaysThrough) {
  SeedAnotherPlayer();
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  const bool played = PlayScript("lobby_players.txt");
  // A non-fatal check, so the error lines below are still reported when the script fails.
  EXPECT_TRUE(played) << Screen();
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

}  // namespace
