/*
 * Posts a form to a series of base addresses and checks that plain http is sent to the loopback
 * names and refused for other hosts. A local server counts what really arrives, while the reply
 * and the log must agree on each refusal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/Http.h"
#include "engine/storage/Settings.h"
#include "engine/testing/EngineTest.h"
#include "engine/testing/HttpTestServer.h"

namespace {

using engine::Settings;

class GameServerAddressNet : public engine::EngineTest {};

TEST_F(GameServerAddressNet, PlainHttpGoesOnlyToThisMachine) {
  engine::HttpTestServer server;
  server.Reply("/QV/Check_Block_01.php", 200, "0");
  const std::string port = std::to_string(server.Port());
  // "sent" means a reply without an error, not merely that the request left: the "/prefix" address
  // gets through but fails on its path.
  struct Case {
    std::string base;
    bool sent;
  };
  const std::vector<Case> cases = {
      {"http://127.0.0.1:" + port, true},
      {"http://localhost:" + port, true},
      {"http://127.0.0.1:" + port + "/prefix", false},  // reaches the server, on another path
      {"http://qv-game-server.example", false},
      {"http://10.0.0.1:" + port, false},
      {"http://128.0.0.1:" + port, false},
      {"http://user@127.0.0.1:" + port, false},
      {"http://127.0.0.1.example:" + port, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    Logs().Clear();
    Settings::Set(Settings::kGameServerUrl, c.base);
    engine::HttpRequest reply = engine::Http::PostForm("/QV/Check_Block_01.php", {{"uniqueID", "u1"}});
    ASSERT_TRUE(RunFramesUntil([&] { return reply.IsDone(); }));
    bool refused = reply.Result().error.find("plain http://") != std::string::npos;
    bool loopback =
        c.base.find("//127.0.0.1:") != std::string::npos || c.base.find("//localhost:") != std::string::npos;
    EXPECT_EQ(refused, !loopback);
    EXPECT_EQ(refused, Logs().Contains("not sent: plain http://"));
    EXPECT_EQ(!reply.isError(), c.sent) << reply.Result().error;
  }
  // Every refused address stayed off the wire.
  EXPECT_EQ(server.Requests().size(), 3u);
}

}  // namespace
