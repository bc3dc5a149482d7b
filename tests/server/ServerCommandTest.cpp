/*
 * Runs the server's command line inside the test process and checks its exit code, its output and
 * what it left in the database. Commands work on a temporary folder, and the tests then open the
 * same database file to see the effect. Exit code 0 means done, 2 means the arguments were wrong,
 * and 1 means that a well-formed command could not be carried out. The last test covers the write
 * limiter by itself, with times passed in instead of waiting.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "server/GameStore.h"
#include "server/ServerCommand.h"
#include "server/WriteLimiter.h"

namespace {

namespace fs = std::filesystem;
using qv::server::GameStore;
using qv::server::ServerCommand;

// Gives each test an empty folder of its own, removed afterwards, so no test sees another's
// database.
class ServerCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qv-server-cli-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Adds the data folder to each command and empties both streams first, so out_ and err_ hold the
  // output of the latest run alone.
  int Run(std::vector<std::string> args) {
    args.push_back("--data");
    args.push_back(dir_.string());
    out_.str("");
    err_.str("");
    return ServerCommand::Run(args, out_, err_);
  }
  // The stream is a temporary, closed at the end of its statement, so the text is on disk before a
  // command reads it. Binary mode keeps "\r\n" as written, and an existing file of that name is
  // replaced.
  fs::path WriteFile(const std::string& name, const std::string& text) {
    fs::path file = dir_ / name;
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  // Opens the database file anew on each call, so a check sees what the command really stored.
  GameStore Store() { return GameStore(dir_ / ServerCommand::kDatabaseName); }

  fs::path dir_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(ServerCommandTest, BlockAndUnblockAPlayer) {
  EXPECT_EQ(Run({"block", "device-7"}), 0);
  EXPECT_EQ(out_.str(), "blocked device-7\n");
  EXPECT_TRUE(Store().IsBlocked("device-7"));
  EXPECT_FALSE(Store().IsBlocked("device-8"));
  EXPECT_EQ(Run({"unblock", "device-7"}), 0);
  EXPECT_FALSE(Store().IsBlocked("device-7"));
  // "$" separates fields in the game's replies, so it is refused in an ID.
  EXPECT_EQ(Run({"block", "a$b"}), 2);
  EXPECT_EQ(Run({"block"}), 2);
}

TEST_F(ServerCommandTest, CouponsAddedAreTheGamesReply) {
  EXPECT_EQ(Run({"coupon", "add", "WELCOME1", "Cash(100),Coin(5000),Item_000500(3)"}), 0) << err_.str();
  EXPECT_EQ(Run({"coupon", "add", "PACK1", "Custom(package_1)", "--type", "Package", "--once", "--expiry",
                 "2030-12-31"}),
            0)
      << err_.str();
  EXPECT_EQ(Run({"coupon", "add", "ONCE1", "Cash(5)", "--once"}), 0) << err_.str();
  GameStore store = Store();
  auto open = store.RedeemCoupon("WELCOME1", "A");
  ASSERT_TRUE(open);
  EXPECT_EQ(open->flag, "0");
  EXPECT_EQ(open->reward, "Cash(100),Coin(5000),Item_000500(3)");
  auto pack = store.RedeemCoupon("PACK1", "A");
  ASSERT_TRUE(pack);
  EXPECT_EQ(pack->flag, "1");
  EXPECT_EQ(pack->expiry, "2030-12-31");
  EXPECT_EQ(pack->type, "Package");
  // A one-player coupon added without --expiry gets this far-off date.
  EXPECT_EQ(store.RedeemCoupon("ONCE1", "A")->expiry, "9999-12-31");
  // A second add of a code leaves the first alone.
  EXPECT_EQ(Run({"coupon", "add", "WELCOME1", "Cash(1)"}), 1);
  EXPECT_EQ(Store().RedeemCoupon("WELCOME1", "A")->reward, "Cash(100),Coin(5000),Item_000500(3)");
}

TEST_F(ServerCommandTest, CouponsThatWouldGarbleTheReplyAreRefused) {
  // Besides separators, these break the form of a reward: an amount is required, must not be 0,
  // and no comma may trail. An expiry is accepted only along with --once, so the row giving it
  // alone is refused.
  const std::vector<std::vector<std::string>> refused = {
      {"coupon", "add", "BAD CODE", "Cash(1)"},
      {"coupon", "add", "CODE1", "Cash(1)$x"},
      {"coupon", "add", "CODE1", "Cash"},
      {"coupon", "add", "CODE1", "Cash(0)"},
      {"coupon", "add", "CODE1", "Cash(1),"},
      {"coupon", "add", "CODE1", "Cash(1)", "--type", "A$B"},
      {"coupon", "add", "CODE1", "Cash(1)", "--once", "--expiry", "2030@1"},
      {"coupon", "add", "CODE1", "Cash(1)", "--expiry", "2030-01-01"},
      {"coupon", "add", "CODE1"},
      {"coupon", "add", "CODE1", "Cash(1)", "--bogus"},
  };
  for (const auto& args : refused) {
    EXPECT_EQ(Run(args), 2) << args[3];
    EXPECT_NE(err_.str().find("usage:"), std::string::npos);
  }
  EXPECT_FALSE(Store().RedeemCoupon("CODE1", "A"));
}

TEST_F(ServerCommandTest, CouponFilesOfTheDeveloperToolsImport) {
  fs::path file = WriteFile("coupons.csv",
                            ";UPAAAAAAAAAAAAAA;UpdateA;Cash(100);1;;;06/19/2018\r\n"
                            ";UPBBBBBBBBBBBBBB;UpdateA;Cash(100);1;;;06/19/2018\r\n");
  // The columns are split at ";" and the first is empty, so the code is the second and the expiry
  // the last. That date is kept as written, and the checks below also show that the "\r" of the
  // line end does not stick to it.
  EXPECT_EQ(Run({"coupon", "import", file.string()}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "2 coupons added, 0 existed already\n");
  auto coupon = Store().RedeemCoupon("UPBBBBBBBBBBBBBB", "A");
  ASSERT_TRUE(coupon);
  EXPECT_EQ(coupon->type, "UpdateA");
  EXPECT_EQ(coupon->reward, "Cash(100)");
  EXPECT_EQ(coupon->flag, "1");
  EXPECT_EQ(coupon->expiry, "06/19/2018");
  // One bad row and nothing of the file goes in.
  fs::path bad =
      WriteFile("bad.csv", ";UPCCCCCCCCCCCCCC;UpdateA;Cash(100);1;;;06/19/2018\n;UPDD;X;Cash(1)$;1;;;1\n");
  EXPECT_EQ(Run({"coupon", "import", bad.string()}), 1);
  EXPECT_NE(err_.str().find("line 2"), std::string::npos) << err_.str();
  // The first row was valid, so its absence shows that the file goes in as a whole or not at all.
  EXPECT_FALSE(Store().RedeemCoupon("UPCCCCCCCCCCCCCC", "A"));
}

TEST_F(ServerCommandTest, SupportersListIsCheckedThenServed) {
  const std::string list = R"({"_List":[{"_Nick":"Fan","_PurchaseValue":"10"}]})";
  EXPECT_EQ(Run({"supporters", "set", WriteFile("list.json", list).string()}), 0) << err_.str();
  EXPECT_EQ(Store().Text("PurchaseList.txt").value_or(""), list);
  // In turn: JSON cut off in the middle, an array where an object is expected, and an entry
  // without its _PurchaseValue.
  for (const std::string& broken :
       {std::string("{\"_List\":["), std::string("[]"), std::string(R"({"_List":[{"_Nick":"Fan"}]})")}) {
    EXPECT_EQ(Run({"supporters", "set", WriteFile("broken.json", broken).string()}), 1) << broken;
  }
  EXPECT_EQ(Run({"supporters", "set", (dir_ / "missing.json").string()}), 1);
  EXPECT_EQ(Store().Text("PurchaseList.txt").value_or(""), list);
}

TEST_F(ServerCommandTest, ALobbyPlayerIsAddedAsThePublishRequestWouldBe) {
  const std::string fields =
      "# Hana, published from another phone\ncountryCode=usd\nnick=Hana\nplayTime=125\nuniqueID=hana-device\n"
      "uniquePoint=9000\nplayerData=SGFuYQ==\nver=1.0.0\ncash=0\n";
  // The file has one key=value pair per line, and the "#" line is skipped. The playerData value
  // ends in "==", so a line must be split at its first "=" for the value checked below to arrive
  // whole.
  EXPECT_EQ(Run({"lobby", "add", WriteFile("hana.txt", fields).string()}), 0) << err_.str();
  std::vector<GameStore::Entry> town = Store().RecentLobbyPlayers("usd", 4);
  ASSERT_EQ(town.size(), 1u);
  EXPECT_EQ(town[0].uniqueId, "hana-device");
  EXPECT_EQ(town[0].playerData, "SGFuYQ==");

  // What the server would refuse from the game is refused here too; nothing is added.
  const std::string refused[] = {
      "countryCode=xyz\nnick=Bo\nplayTime=1\nuniqueID=bo\nuniquePoint=1\nplayerData=SGE=\nver=1\ncash=0\n",
      "countryCode=usd\nnick=B$o\nplayTime=1\nuniqueID=bo\nuniquePoint=1\nplayerData=SGE=\nver=1\ncash=0\n",
      "countryCode=usd\nnick=Bo\n",
      "countryCode usd\n",
  };
  // The four texts fail on an unknown country, a separator in the nick, missing fields and a line
  // without "=".
  for (const std::string& text : refused) {
    EXPECT_EQ(Run({"lobby", "add", WriteFile("bad.txt", text).string()}), 1) << text;
    EXPECT_NE(err_.str().find("nothing was added"), std::string::npos) << err_.str();
  }
  EXPECT_EQ(Store().RecentLobbyPlayers("usd", 4).size(), 1u);
}

TEST_F(ServerCommandTest, UnknownCommandsShowTheUsage) {
  EXPECT_EQ(Run({"launch"}), 2);
  EXPECT_NE(err_.str().find("usage: qv-server serve"), std::string::npos);
  // Ports end at 65535.
  EXPECT_EQ(Run({"serve", "--port", "70000"}), 2);
  std::ostringstream out, err;
  // Called without the fixture's Run, so no data folder is given. Help that was asked for goes to
  // the normal output with code 0, unlike the usage shown after a mistake.
  EXPECT_EQ(ServerCommand::Run({"help"}, out, err), 0);
  EXPECT_NE(out.str().find("coupon add"), std::string::npos);
}

TEST_F(ServerCommandTest, ADatabaseOfAnotherKindIsLeftAlone) {
  const std::string junk = "this is not a database, but someone's file";
  WriteFile(std::string(ServerCommand::kDatabaseName), junk);
  EXPECT_EQ(Run({"block", "device-7"}), 1);
  EXPECT_NE(err_.str().find("cannot use"), std::string::npos) << err_.str();
  // The file must still hold the same text: a command that cannot use it may not overwrite or
  // recreate it.
  std::ifstream in(dir_ / ServerCommand::kDatabaseName);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), junk);
}

TEST(WriteLimiter, ABurstThenTheSteadyRate) {
  using Clock = qv::server::WriteLimiter::Clock;
  // A burst of three writes, regained at half a write per second.
  qv::server::WriteLimiter limiter({3, 0.5});
  const Clock::time_point t0{};
  struct Step {
    double at;  // seconds
    std::string address;
    bool allowed;
    int retryAfter;
  };
  // After three writes at 0 s the next must wait 1 / 0.5 = 2 s. At 1 s half a write is back, so 1
  // s remains; at 2 s one is back and is spent at once. By 100 s, 49 would have been regained, but
  // the count stops at 3. Times for one address run forward.
  const std::vector<Step> steps = {
      {0, "a", true, 0},   {0, "a", true, 0},   {0, "a", true, 0},    {0, "a", false, 2},
      {0, "b", true, 0},  // each address has its own count
      {1, "a", false, 1},  {2, "a", true, 0},   {2, "a", false, 2},   {100, "a", true, 0},
      {100, "a", true, 0}, {100, "a", true, 0}, {100, "a", false, 2},  // refills to the burst only
  };
  for (const Step& step : steps) {
    // Starts at -1 so that an allowed write is seen to set it to 0.
    int retryAfter = -1;
    auto at = t0 + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(step.at));
    EXPECT_EQ(limiter.Allow(step.address, at, retryAfter), step.allowed) << step.at << " " << step.address;
    EXPECT_EQ(retryAfter, step.retryAfter) << step.at << " " << step.address;
  }
  // A limit of zero turns limiting off: a hundred writes pass at the same instant.
  qv::server::WriteLimiter off({0, 0});
  int retryAfter = 0;
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(off.Allow("a", t0, retryAfter));
}

}  // namespace
