/*
 * Adds a coupon with the server's own command line, redeems it from the settings menu, and checks
 * that it pays once. The command writes into the folder of the server the game talks to, which is
 * how the two meet. Balances are noted before the first redemption, and the second attempt must
 * show an error and leave the cash as it was.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/UserMgr.h"
#include "engine/platform/Localization.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "server/ServerCommand.h"
#include "tests/game/GameFixture.h"

namespace {

class CouponRunTest : public gametest::GameTest {
 protected:
  static std::string SceneName() { return engine::SceneManager::GetActiveScene().Name(); }
};

TEST_F(CouponRunTest, ACouponAddedOnTheServersCommandLinePaysOnceFromTheSettingsMenu) {
  std::ostringstream out;
  std::ostringstream err;
  // A result of 0 means success; on failure the command's error output becomes the test's message.
  ASSERT_EQ(qv::server::ServerCommand::Run(
                {"coupon", "add", "HELLO2027", "Cash(50),Coin(1200)", "--data", Server().Folder().string()},
                out, err),
            0)
      << err.str();
  SetLanguage(engine::SystemLanguage::English);
  StartGame();
  ASSERT_TRUE(StartAsGuest());
  ASSERT_TRUE(WaitUntil([] { return SceneName() == "LobbyScene" && qv::UserMgr::Singleton; }));
  RunFrames(2);
  ASSERT_TRUE(NameNewPlayer("Robin"));
  // A reference, so the later checks see the current balances, while cash and coin below are
  // copies from before the coupon.
  const qv::QVUserData& record = qv::UserMgr::Singleton->_QVUserData;
  const std::int64_t cash = record._Cash;
  const std::int64_t coin = record._Coin;

  ASSERT_TRUE(Press("Settings"));
  ASSERT_TRUE(Press("Coupon"));
  EXPECT_TRUE(OnScreen("Enter a coupon code")) << Screen();
  ASSERT_TRUE(Write("CouponCodeInput", "HELLO2027"));
  ASSERT_TRUE(Press("Redeem"));
  // The reward window depends on the server's answer, so it is waited for rather than expected at
  // once.
  ASSERT_TRUE(WaitUntil([&] { return OnScreen("Coupon rewards"); })) << Screen();
  // The 1200 coins are shown with a thousands separator.
  EXPECT_TRUE(OnScreen("1,200")) << Screen();
  EXPECT_EQ(record._Cash, cash + 50);
  EXPECT_EQ(record._Coin, coin + 1200);
  ASSERT_TRUE(Press("Close"));

  // The same code again: this record has redeemed it.
  ASSERT_TRUE(Press("Redeem"));
  EXPECT_TRUE(OnScreen(engine::Localization::Get("Err_Coupon_03"))) << Screen();
  ASSERT_TRUE(Press("OK"));
  EXPECT_EQ(record._Cash, cash + 50);
  ASSERT_TRUE(Press("Close"));
  EXPECT_TRUE(Pressable("Settings"));
  EXPECT_TRUE(ErrorLines().empty()) << ::testing::PrintToString(ErrorLines());
}

}  // namespace
