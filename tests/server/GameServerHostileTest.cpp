/*
 * Sends incomplete, malformed, oversized and too frequent requests to a game server started inside
 * each test, and checks the exact status and message of the refusals. One shared table holds a
 * request the server accepts for each endpoint under test, and most bad requests are that request
 * with one field dropped or replaced. Tests that could damage data first store known records, then
 * read them back through the server at the end. Each test has a server of its own but all share
 * the table, so fields are copied before they are changed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/log/LogCapture.h"
#include "server/testing/LocalGameServer.h"

namespace {

using qv::server::LocalGameServer;
using qv::server::ServerLimits;
using Fields = LocalGameServer::Fields;

struct Endpoint {
  std::string path;
  Fields fields;  // a valid request
};

// Tests pick entries by position, such as 5 for Set_PVP_Rank_01, 6 for Get_PVP_Rank_01, 9 for
// Set_LobbyPlayer_01 and 12 for set_text. Add new entries at the end: one inserted earlier shifts
// those numbers and sends a test's bad field to the wrong endpoint. The list is built on the first
// call and lives until the program ends, so references into it stay valid.
const std::vector<Endpoint>& Endpoints() {
  static const std::vector<Endpoint> endpoints = {
      {"/SaveGameData.php", {{"ID", "p1"}, {"Table", "QV_ZEN"}, {"SaveData", "{}"}}},
      {"/LoadGameData.php", {{"ID", "p1"}, {"Table", "QV_ZEN"}}},
      {"/QV/Check_Block_01.php", {{"uniqueID", "u1"}, {"countryCode", "krw"}}},
      {"/QV/Get_Backup_01.php", {{"code", "BAK000000001"}}},
      {"/QV/Set_Backup_01.php",
       {{"userData", "QUJD"}, {"nick", "A"}, {"uniqueID", "u1"}, {"code", "BAK000000002"}}},
      {"/QV/Set_PVP_Rank_01.php",
       {{"uniqueID", "u1"},
        {"rankPoint", "5"},
        {"nick", "A"},
        {"countryCode", "krw"},
        {"playerData", "QUJD"}}},
      {"/QV/Get_PVP_Rank_01.php", {{"countryCode", "krw"}, {"startIndex", "0"}, {"getRankCount", "4"}}},
      {"/QV/Get_LobbyPlayer_01.php", {{"countryCode", "krw"}, {"count", "4"}}},
      {"/QV/Get_LobbyPlayer_UniquePoint_01.php", {{"countryCode", "krw"}, {"count", "4"}}},
      {"/QV/Set_LobbyPlayer_01.php",
       {{"countryCode", "krw"},
        {"nick", "A"},
        {"playTime", "1"},
        {"uniqueID", "u1"},
        {"uniquePoint", "10.5"},
        {"playerData", "QUJD"},
        {"ver", "1.0.0"},
        {"cash", "0"}}},
      {"/QV/Check_Nick_01.php", {{"countryCode", "krw"}, {"nick", "A"}}},
      {"/QV/Get_Coupon_01.php", {{"countryCode", "krw"}, {"nick", "A"}, {"code", "X1"}}},
      {"/QV/set_text.php", {{"file", "TXT/ChatList_krw.txt"}, {"data", "{}"}}},
  };
  return endpoints;
}

// What the fixture holds before the hostile requests, and must hold after them.
void Fill(LocalGameServer& server) {
  // ASSERT_TRUE needs a function returning void, and on failure it leaves Fill, not the test that
  // called it.
  ASSERT_TRUE(server.Store().SetRank("krw", "keep", 40, "Keeper", "S0VFUA=="));
  ASSERT_TRUE(server.Store().PutText("ChatList_krw.txt", "{\"_List\":[]}"));
  ASSERT_TRUE(server.Store().PutText("PurchaseList.txt", "{\"_List\":[]}"));
}

void ExpectNothingLost(LocalGameServer& server) {
  // Asks for nine records although Fill stores one, so an exact match catches a record added by a
  // hostile request as well as one lost or changed.
  EXPECT_EQ(server
                .Post("/QV/Get_PVP_Rank_01.php",
                      {{"countryCode", "krw"}, {"startIndex", "0"}, {"getRankCount", "9"}})
                .body,
            "keep$S0VFUA==$40");
  EXPECT_EQ(server.Get("/QV/TXT/ChatList_krw.txt").body, "{\"_List\":[]}");
  EXPECT_EQ(server.Get("/QV/TXT/PurchaseList.txt").body, "{\"_List\":[]}");
}

TEST(GameServerHostile, EveryMissingFieldIsNamedInTheReplyAndTheLog) {
  LocalGameServer server;
  engine::LogCapture log;
  for (const Endpoint& endpoint : Endpoints()) {
    // The complete request has to pass first; otherwise a 400 below could be due to some other
    // field.
    EXPECT_EQ(server.Post(endpoint.path, endpoint.fields).status, 200) << endpoint.path;
    for (std::size_t drop = 0; drop < endpoint.fields.size(); ++drop) {
      Fields fields = endpoint.fields;
      std::string name = fields[drop].first;
      // One field is removed from a fresh copy while the others stay valid, so the reply has just
      // one field to name. For Get_Backup_01, which has a single field, this sends an empty form.
      fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(drop));
      SCOPED_TRACE(endpoint.path + " without " + name);
      LocalGameServer::Answer answer = server.Post(endpoint.path, fields);
      EXPECT_EQ(answer.status, 400);
      EXPECT_EQ(answer.body, "ERR " + name + ": missing");
      EXPECT_TRUE(log.Contains("refused " + endpoint.path + " from 127.0.0.1: " + name + ": missing"));
    }
  }
}

TEST(GameServerHostile, MalformedFieldsAreRefusedAndNothingStoredIsLost) {
  LocalGameServer server;
  Fill(server);
  struct Case {
    // Position in Endpoints() of the request to spoil.
    std::size_t endpoint;
    std::string field;
    std::string value;
    std::string reply;
  };
  const std::string separators = "holds \"@\", \"$\" or a line break, which separate the records of a reply";
  // Values sit close to the rule they break: 65 bytes is one over the limit, and 0 is one below
  // the smallest getRankCount. A twenty-digit rankPoint fits no 64-bit integer and is reported as
  // not a whole number, while -1 parses and fails the range instead. The explicit lengths 8 and 3
  // keep the text after the NUL; without them the nick would end at "nul" and be accepted.
  const std::vector<Case> cases = {
      // Separators in a listed field would split every later reply that lists it.
      {5, "nick", "Keep@er", "nick: " + separators},
      {5, "nick", "Keep$er", "nick: " + separators},
      {5, "nick", "Keep\ner", "nick: " + separators},
      {5, "nick", "Keep\rer", "nick: " + separators},
      {5, "uniqueID", "keep$1", "uniqueID: " + separators},
      {9, "nick", "Lob$by", "nick: " + separators},
      {9, "ver", "1@2", "ver: " + separators},
      {11, "nick", "a$b", "nick: " + separators},
      {5, "nick", "", "nick: empty"},
      {5, "nick", std::string(65, 'n'), "nick: longer than 64 bytes"},
      {5, "nick", "bad\xff", "nick: not UTF-8 text"},
      {5, "nick", std::string("nul\0nick", 8), "nick: holds a control character"},
      {5, "rankPoint", "12a", "rankPoint: not a whole number"},
      {5, "rankPoint", "-1", "rankPoint: outside 0 to 2147483647"},
      {5, "rankPoint", "99999999999999999999", "rankPoint: not a whole number"},
      {5, "countryCode", "KRW", "countryCode: not one of \"krw\", \"jpy\", \"usd\""},
      {5, "playerData", "not base64!", "playerData: not Base64 text"},
      {6, "startIndex", "-1", "startIndex: outside 0 to 100000"},
      {6, "getRankCount", "0", "getRankCount: outside 1 to 100"},
      {6, "getRankCount", "1000", "getRankCount: outside 1 to 100"},
      {9, "uniquePoint", "abc", "uniquePoint: not a decimal number"},
      {9, "uniquePoint", "nan", "uniquePoint: not a decimal number"},
      {3, "code", "../x", "code: holds characters other than letters and digits"},
      {0, "SaveData", "", "SaveData: empty"},
      {0, "SaveData", std::string("{\0}", 3), "SaveData: holds a NUL byte"},
  };
  for (const Case& c : cases) {
    const Endpoint& endpoint = Endpoints()[c.endpoint];
    Fields fields = endpoint.fields;
    // A field name that matches nothing leaves the request valid, so a misspelt case fails the 400
    // check below instead of passing unnoticed.
    for (auto& [name, value] : fields)
      if (name == c.field) value = c.value;
    SCOPED_TRACE(endpoint.path + " " + c.field);
    LocalGameServer::Answer answer = server.Post(endpoint.path, fields);
    EXPECT_EQ(answer.status, 400);
    EXPECT_EQ(answer.body, "ERR " + c.reply);
  }
  ExpectNothingLost(server);
}

TEST(GameServerHostile, SetTextWritesOnlyTheSharedTextFiles) {
  LocalGameServer server;
  Fill(server);
  // Lists the names directly inside the server's folder, without descending. It shows files that
  // appear or vanish; changed contents are left to ExpectNothingLost.
  auto entriesOf = [&] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(server.Folder()))
      names.push_back(entry.path().filename().string());
    return names;
  };
  const auto before = entriesOf();
  struct Case {
    // Sent without further encoding, so escapes such as %2F and %00 reach the server as written
    // and must be judged after decoding.
    std::string raw;  // the form body as sent
    std::string reply;
  };
  const std::string notShared =
      "file: is not one of the shared text files (TXT/ChatList_<country>.txt, "
      "TXT/FreeBoard_02_<country>.txt)";
  // PurchaseList.txt exists and can be read, yet a request may not write it. The name must match
  // in case, carry the TXT/ prefix and end at .txt. The last body holds 17 * 1024 = 17408 bytes of
  // data, over the limit of 16384.
  const std::vector<Case> cases = {
      {"file=../qv-server.sqlite&data=x", "file: climbs out of the text folder"},
      {"file=TXT/../../../etc/passwd&data=x", "file: climbs out of the text folder"},
      {"file=TXT%2F..%2F..%2Fqv-server.sqlite&data=x", "file: climbs out of the text folder"},
      {"file=/etc/passwd&data=x", "file: is an absolute path"},
      {"file=TXT/ChatList_krw.txt%00.sqlite&data=x", "file: holds a NUL byte"},
      {"file=TXT/PurchaseList.txt&data=x", notShared},
      {"file=TXT/ChatList_xxx.txt&data=x", notShared},
      {"file=ChatList_krw.txt&data=x", notShared},
      {"file=TXT/chatlist_krw.txt&data=x", notShared},
      {"file=TXT/ChatList_krw.txt/x&data=x", notShared},
      {"file=TXT/ChatList_krw.txt&data=" + std::string(17 * 1024, 'a'), "data: longer than 16384 bytes"},
  };
  for (const Case& c : cases) {
    // Cut to 60 characters so that the 17 KB case does not flood the failure message.
    SCOPED_TRACE(c.raw.substr(0, 60));
    LocalGameServer::Answer answer = server.PostRaw("/QV/set_text.php", c.raw);
    EXPECT_EQ(answer.status, 400);
    EXPECT_EQ(answer.body, "ERR " + c.reply);
  }
  // Reading follows the same rule as writing: a climbing path is refused both plain and
  // percent-encoded, and a NUL after the name of an existing file does not find that file.
  for (const char* path : {"/QV/TXT/../qv-server.sqlite", "/QV/TXT/%2e%2e%2fqv-server.sqlite",
                           "/QV/TXT/ChatList_krw.txt%00", "/QV/TXT/"}) {
    EXPECT_EQ(server.Get(path).status, 404) << path;
  }
  EXPECT_EQ(entriesOf(), before);
  ExpectNothingLost(server);
}

TEST(GameServerHostile, AHundredMegabyteBodyIsRefusedAndTheServerGoesOn) {
  ServerLimits limits;
  // 1 << 20 is 1048576, the number the refusal message quotes; the body sent is a hundred times as
  // large.
  limits.maxBodyBytes = 1u << 20;
  LocalGameServer server(limits);
  Fill(server);
  const std::size_t size = 100u << 20;
  const std::string chunk(64u << 10, 'a');
  // BaseUrl ends in the port, so the text after its last colon is the number to connect to.
  httplib::Client client("127.0.0.1", std::stoi(server.BaseUrl().substr(server.BaseUrl().rfind(':') + 1)));
  client.set_write_timeout(std::chrono::seconds(20));
  auto start = std::chrono::steady_clock::now();
  // The callback produces the body piece by piece, so the test does not hold 100 MB in memory. The
  // first piece is the 31-byte form prefix plus 65505 filler bytes, 65536 in all; later ones are
  // 65536 bytes of filler. Taking the smaller of that and the length left keeps the last piece
  // within the announced size.
  auto reply = client.Post(
      "/QV/set_text.php", size,
      [&](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        std::string body = offset == 0 ? "file=TXT/ChatList_krw.txt&data=" : "";
        body += chunk.substr(0, std::min(chunk.size() - body.size(), length));
        return sink.write(body.data(), body.size());
      },
      "application/x-www-form-urlencoded");
  // Either the refusal arrives, or the server hung up on the body; both within bounds.
  if (reply) {
    EXPECT_EQ(reply->status, 413);
    EXPECT_EQ(reply->body, "ERR request body over 1048576 bytes");
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  ExpectNothingLost(server);
}

TEST(GameServerHostile, WritesPastTheRateAreRefusedReadsGoOn) {
  ServerLimits limits;
  // A burst of three that regains nothing over time, so the fourth write is refused however slowly
  // the test runs.
  limits.writes = {3, 0.0};
  LocalGameServer server(limits);
  const Endpoint& rank = Endpoints()[5];
  for (int i = 0; i < 3; ++i) EXPECT_EQ(server.Post(rank.path, rank.fields).status, 200) << i;
  LocalGameServer::Answer refused = server.Post(rank.path, rank.fields);
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(refused.body, "ERR too many writes from this address; try again in 3600 s");
  // Writes to different endpoints draw on one count: the rank requests used it up, so the first
  // text write is refused too.
  EXPECT_EQ(server.Post("/QV/set_text.php", Endpoints()[12].fields).status, 429);
  // The accepted writes carried the same uniqueID, so they leave one record, not three.
  EXPECT_EQ(server.Post(Endpoints()[6].path, Endpoints()[6].fields).body, "u1$QUJD$5");
}

}  // namespace
