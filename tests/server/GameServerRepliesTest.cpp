/*
 * Pins the exact replies of the game server's endpoints, since clients split them by position at
 * "@" and "$". Tests seed the store directly or through requests, send requests to a server
 * started for that test alone, and compare status and body as text. Most cases sit in tables run
 * from top to bottom; where a table contains writes, later rows depend on earlier ones. The
 * remaining tests cover large records, one-player coupons, lobby picks whose choice is not fixed,
 * and the time header.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "server/testing/LocalGameServer.h"

namespace {

using qv::server::GameStore;
using qv::server::LocalGameServer;
using Fields = LocalGameServer::Fields;

constexpr const char* kChat = R"({"_List":[{"_Nick":"Alpha","_Text":"hello"}]})";
constexpr const char* kSupporters = R"({"_List":[{"_Nick":"Fan","_PurchaseValue":"10"}]})";

// A database as a few days of play leave it.
void Fill(GameStore& store) {
  // Rows are stored in an order that matters: u1 reaches 30 points before u3, and that alone
  // decides their places. The jpy row is there to show that countries do not mix.
  ASSERT_TRUE(store.SaveCloudCopy("player-1", "QV_ZEN", R"({"_Nick":"Hero"})"));
  ASSERT_TRUE(store.SetBlocked("bad-1", true));
  ASSERT_TRUE(store.SaveBackup("BAKTAKEN0001", "u1", "Alpha", "QkFDSw=="));
  ASSERT_TRUE(store.SetRank("krw", "u1", 30, "Alpha", "QUJD"));
  ASSERT_TRUE(store.SetRank("krw", "u2", 50, "Beta", "REVG"));
  ASSERT_TRUE(store.SetRank("krw", "u3", 30, "Gamma", "R0hJ"));
  ASSERT_TRUE(store.SetRank("jpy", "j1", 10, "Kaze", "SktM"));
  // The two players differ in unique points, 100.5 against 900, which puts l2 ahead of l1 in the
  // UniquePoint reply.
  ASSERT_TRUE(store.SetLobbyPlayer({"krw", "l1", "Lobi", 120, 100.5, "TE9C", "1.0.0", 30}));
  ASSERT_TRUE(store.SetLobbyPlayer({"krw", "l2", "Strong", 900, 900, "U1RS", "1.0.0", 0}));
  // The values are code, flag, reward, owner, expiry and type. Flag "0" is a coupon open to
  // everyone, "1" one that belongs to a single player.
  ASSERT_TRUE(store.AddCoupon({"OPEN100", "0", "Cash(100),Coin(5000)", "", "", ""}));
  ASSERT_TRUE(store.AddCoupon({"USED1", "1", "Item_000500(3)", "Someone", "2030-01-31", "UpdateA"}));
  ASSERT_TRUE(store.PutText("ChatList_krw.txt", kChat));
  ASSERT_TRUE(store.PutText("PurchaseList.txt", kSupporters));
}

struct Case {
  std::string path;
  Fields fields;  // a GET when empty
  int status;
  std::string body;
};

TEST(GameServerReplies, EachEndpointAnswersWhatItsClientReads) {
  LocalGameServer server;
  Fill(server.Store());
  // Having no result is not an error: an unknown save answers "0", a free backup code or unknown
  // coupon "none", and a free nick or a page past the last rank an empty body, all with status
  // 200. The 404 is kept for paths the server does not know. Saves are looked up by ID and Table
  // together, so player-1 has nothing under QV_OTHER. Nicks are compared without regard to case,
  // within one country, against both ranked and lobby players. Empty coupon fields keep their
  // separators, so OPEN100 ends in three "$" and the client can still count to five fields.
  const std::vector<Case> cases = {
      {"/LoadGameData.php", {{"ID", "player-1"}, {"Table", "QV_ZEN"}}, 200, R"({"_Nick":"Hero"})"},
      {"/LoadGameData.php", {{"ID", "player-2"}, {"Table", "QV_ZEN"}}, 200, "0"},
      {"/LoadGameData.php", {{"ID", "player-1"}, {"Table", "QV_OTHER"}}, 200, "0"},
      {"/QV/Check_Block_01.php", {{"uniqueID", "bad-1"}, {"countryCode", "krw"}}, 200, "1"},
      {"/QV/Check_Block_01.php", {{"uniqueID", "good-1"}, {"countryCode", "jpy"}}, 200, "0"},
      {"/QV/Get_Backup_01.php", {{"code", "BAKTAKEN0001"}}, 200, "taken"},
      {"/QV/Get_Backup_01.php", {{"code", "BAKFREE00001"}}, 200, "none"},
      // Best first; equal points in the order they were reached.
      {"/QV/Get_PVP_Rank_01.php",
       {{"countryCode", "krw"}, {"startIndex", "0"}, {"getRankCount", "4"}},
       200,
       "u2$REVG$50@u1$QUJD$30@u3$R0hJ$30"},
      {"/QV/Get_PVP_Rank_01.php",
       {{"countryCode", "krw"}, {"startIndex", "1"}, {"getRankCount", "1"}},
       200,
       "u1$QUJD$30"},
      {"/QV/Get_PVP_Rank_01.php",
       {{"countryCode", "krw"}, {"startIndex", "10"}, {"getRankCount", "10"}},
       200,
       ""},
      {"/QV/Get_PVP_Rank_01.php",
       {{"countryCode", "jpy"}, {"startIndex", "0"}, {"getRankCount", "10"}},
       200,
       "j1$SktM$10"},
      {"/QV/Get_PVP_Rank_01.php",
       {{"countryCode", "usd"}, {"startIndex", "0"}, {"getRankCount", "10"}},
       200,
       ""},
      {"/QV/Get_LobbyPlayer_UniquePoint_01.php",
       {{"countryCode", "krw"}, {"count", "4"}},
       200,
       "l2$U1RS@l1$TE9C"},
      {"/QV/Get_LobbyPlayer_UniquePoint_01.php", {{"countryCode", "krw"}, {"count", "1"}}, 200, "l2$U1RS"},
      {"/QV/Get_LobbyPlayer_01.php", {{"countryCode", "jpy"}, {"count", "4"}}, 200, ""},
      {"/QV/Check_Nick_01.php", {{"countryCode", "krw"}, {"nick", "Alpha"}}, 200, "taken"},
      {"/QV/Check_Nick_01.php", {{"countryCode", "krw"}, {"nick", "aLPHA"}}, 200, "taken"},
      {"/QV/Check_Nick_01.php", {{"countryCode", "krw"}, {"nick", "Lobi"}}, 200, "taken"},
      {"/QV/Check_Nick_01.php", {{"countryCode", "jpy"}, {"nick", "Alpha"}}, 200, ""},
      {"/QV/Check_Nick_01.php", {{"countryCode", "krw"}, {"nick", "Nobody"}}, 200, ""},
      {"/QV/Get_Coupon_01.php",
       {{"countryCode", "krw"}, {"nick", "Alpha"}, {"code", "OPEN100"}},
       200,
       "0$Cash(100),Coin(5000)$$$"},
      {"/QV/Get_Coupon_01.php",
       {{"countryCode", "krw"}, {"nick", "Alpha"}, {"code", "USED1"}},
       200,
       "1$Item_000500(3)$Someone$2030-01-31$UpdateA"},
      {"/QV/Get_Coupon_01.php", {{"countryCode", "krw"}, {"nick", "Alpha"}, {"code", "NOPE"}}, 200, "none"},
      {"/QV/TXT/ChatList_krw.txt", {}, 200, kChat},
      // A file nobody wrote yet reads as empty, so the first message can be written.
      {"/QV/TXT/ChatList_jpy.txt", {}, 200, ""},
      {"/QV/TXT/FreeBoard_02_usd.txt", {}, 200, ""},
      {"/QV/TXT/PurchaseList.txt", {}, 200, kSupporters},
      {"/QV/TXT/Secret.txt", {}, 404, "ERR no such path"},
      {"/QV/Unknown_01.php", {{"a", "b"}}, 404, "ERR no such path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Cases without fields are the text files, which are fetched by GET.
    LocalGameServer::Answer answer = c.fields.empty() ? server.Get(c.path) : server.Post(c.path, c.fields);
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.body, c.body);
  }
}

TEST(GameServerReplies, WritesAreReadBackAsTheyWereSent) {
  LocalGameServer server;
  // The characters &, +, = and % have a meaning in a form body, so a missing or doubled round of
  // encoding would change this record.
  Fill(server.Store());
  // A record with Korean text and form-special characters comes back byte for byte.
  const std::string record = R"({"_Nick":"용사 & co","_Coin":12,"_Text":"a+b=c%"})";
  struct Step {
    std::string path;
    Fields fields;
    std::string body;
  };
  // The rows form one story and cannot be reordered. Ranks start as u2 50, u1 30, u3 30; u1 sends
  // 30 again with new data and stays ahead of u3, then u3 sends 60 and moves to the front. The new
  // lobby player's 1234.5 beats 900, and a count of 2 cuts off l1 with 100.5. The second save for
  // player-9 replaces the first.
  const std::vector<Step> steps = {
      {"/SaveGameData.php", {{"ID", "player-9"}, {"Table", "QV_ZEN"}, {"SaveData", record}}, "OK"},
      {"/LoadGameData.php", {{"ID", "player-9"}, {"Table", "QV_ZEN"}}, record},
      {"/SaveGameData.php",
       {{"ID", "player-9"}, {"Table", "QV_ZEN"}, {"SaveData", "{\"_Nick\":\"B\"}"}},
       "OK"},
      {"/LoadGameData.php", {{"ID", "player-9"}, {"Table", "QV_ZEN"}}, "{\"_Nick\":\"B\"}"},
      // A re-publish at the same point keeps the place; a new point takes its place anew.
      {"/QV/Set_PVP_Rank_01.php",
       {{"uniqueID", "u1"},
        {"rankPoint", "30"},
        {"nick", "Alpha"},
        {"countryCode", "krw"},
        {"playerData", "TkVX"}},
       "OK"},
      {"/QV/Get_PVP_Rank_01.php",
       {{"countryCode", "krw"}, {"startIndex", "0"}, {"getRankCount", "3"}},
       "u2$REVG$50@u1$TkVX$30@u3$R0hJ$30"},
      {"/QV/Set_PVP_Rank_01.php",
       {{"uniqueID", "u3"},
        {"rankPoint", "60"},
        {"nick", "Gamma"},
        {"countryCode", "krw"},
        {"playerData", "R0hJ"}},
       "OK"},
      {"/QV/Get_PVP_Rank_01.php",
       {{"countryCode", "krw"}, {"startIndex", "0"}, {"getRankCount", "3"}},
       "u3$R0hJ$60@u2$REVG$50@u1$TkVX$30"},
      {"/QV/Set_LobbyPlayer_01.php",
       {{"countryCode", "krw"},
        {"nick", "Newbie"},
        {"playTime", "5"},
        {"uniqueID", "l3"},
        {"uniquePoint", "1234.5"},
        {"playerData", "TkVXQg=="},
        {"ver", "1.0.0"},
        {"cash", "0"}},
       "OK"},
      {"/QV/Get_LobbyPlayer_UniquePoint_01.php",
       {{"countryCode", "krw"}, {"count", "2"}},
       "l3$TkVXQg==@l2$U1RS"},
      {"/QV/Check_Nick_01.php", {{"countryCode", "krw"}, {"nick", "Newbie"}}, "taken"},
      {"/QV/Set_Backup_01.php",
       {{"userData", "QkFL"}, {"nick", "Alpha"}, {"uniqueID", "u1"}, {"code", "BAKNEW000001"}},
       "OK"},
      {"/QV/Get_Backup_01.php", {{"code", "BAKNEW000001"}}, "taken"},
      {"/QV/set_text.php", {{"file", "TXT/ChatList_jpy.txt"}, {"data", kChat}}, "OK"},
      {"/QV/set_text.php", {{"file", "TXT/FreeBoard_02_krw.txt"}, {"data", "UGFja2Vk"}}, "OK"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.path);
    LocalGameServer::Answer answer = server.Post(step.path, step.fields);
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, step.body);
  }
  // ChatList_jpy.txt did not exist before the write, so this also shows that the first message
  // creates the file.
  EXPECT_EQ(server.Get("/QV/TXT/ChatList_jpy.txt").body, kChat);
  EXPECT_EQ(server.Get("/QV/TXT/FreeBoard_02_krw.txt").body, "UGFja2Vk");
  // The endpoint tells only whether a code is taken, so the stored backup itself is read from the
  // store. A missing one becomes "" and fails the comparison.
  EXPECT_EQ(server.Store().LoadBackup("BAKNEW000001").value_or(""), "QkFL");
}

TEST(GameServerReplies, ARecordOfMegabytesIsKeptWhole) {
  LocalGameServer server;
  // Grows past 3 MiB, or 3145728 bytes. The request is larger still, because form encoding turns
  // each byte of a Korean character into three characters, so the server's default body limit has
  // to leave room for that.
  std::string record = "{\"_Nick\":\"용사\",\"_Log\":\"";
  while (record.size() < (3u << 20)) record += "가나다 & abc=+%;";
  record += "\"}";
  EXPECT_EQ(server.Post("/SaveGameData.php", {{"ID", "big"}, {"Table", "QV_ZEN"}, {"SaveData", record}}).body,
            "OK");
  EXPECT_EQ(server.Post("/LoadGameData.php", {{"ID", "big"}, {"Table", "QV_ZEN"}}).body, record);
}

TEST(GameServerReplies, AOnePlayerCouponBelongsToItsFirstAsker) {
  LocalGameServer server;
  // Flag "1" with an empty owner is a coupon nobody has claimed yet.
  ASSERT_TRUE(server.Store().AddCoupon({"ONCE1", "1", "Cash(50)", "", "2030-01-31", "Event"}));
  auto ask = [&](const std::string& nick) {
    return server.Post("/QV/Get_Coupon_01.php", {{"countryCode", "usd"}, {"nick", nick}, {"code", "ONCE1"}})
        .body;
  };
  // The reply shows the coupon as it stood before this request, so the first asker sees an empty
  // owner although the same request claims it. An asker finding their own name there, as in the
  // third call, learns that they already had it.
  EXPECT_EQ(ask("First"), "1$Cash(50)$$2030-01-31$Event");
  EXPECT_EQ(ask("Second"), "1$Cash(50)$First$2030-01-31$Event");
  EXPECT_EQ(ask("First"), "1$Cash(50)$First$2030-01-31$Event");
}

// Six players are published and four asked for. The test accepts any four different ones in any
// order, so it does not fix which players are picked.
TEST(GameServerReplies, LobbyPlayersAreAFewOfTheLatest) {
  LocalGameServer server;
  // Each entry is the record as the reply should spell it, such as "p0$UA==".
  std::set<std::string> published;
  for (int i = 0; i < 6; ++i) {
    std::string id = "p" + std::to_string(i);
    ASSERT_TRUE(
        server.Store().SetLobbyPlayer({"usd", id, "N" + id, 1, static_cast<double>(i), "UA==", "1.0.0", 0}));
    published.insert(id + "$UA==");
  }
  std::string body = server.Post("/QV/Get_LobbyPlayer_01.php", {{"countryCode", "usd"}, {"count", "4"}}).body;
  std::set<std::string> records;
  // Splits the body at "@". In "p5$UA==@p2$UA==" the first separator is at 7, so the first record
  // is characters 0 to 6 and the next starts at 8. Without a further separator, substr runs to the
  // end and the loop stops. An empty body gives one empty record, which fails the count below.
  for (std::size_t start = 0; start <= body.size();) {
    std::size_t at = body.find('@', start);
    records.insert(body.substr(start, at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  // A set drops duplicates, so a size of four also means that no player was listed twice.
  EXPECT_EQ(records.size(), 4u) << body;
  for (const std::string& record : records) EXPECT_TRUE(published.count(record)) << record;
}

TEST(GameServerReplies, RepliesCarryTheServerTime) {
  LocalGameServer server;
  // Uses an HTTP client directly because the check needs a reply header, not just status and body.
  httplib::Client client("127.0.0.1", std::stoi(server.BaseUrl().substr(server.BaseUrl().rfind(':') + 1)));
  auto reply =
      client.Post("/QV/Check_Nick_01.php", "countryCode=krw&nick=A", "application/x-www-form-urlencoded");
  ASSERT_TRUE(reply);
  // The game's trusted clock reads this header.
  EXPECT_TRUE(reply->has_header("Date"));
  // HTTP dates are given in GMT, whatever the time zone of the machine.
  EXPECT_NE(reply->get_header_value("Date").find(" GMT"), std::string::npos);
}

}  // namespace
